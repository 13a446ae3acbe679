/*
 * Translates Direct3D sampler parameters, vertex element types and colours into OpenGL calls and
 * values. It keeps no state: each function works from the plain values passed to it, so the same
 * bindings can be made again in another context.
 */
#include "gl_bindings.h"

#include <bit>
#include <cstdint>

#include "gl_tables.h"

namespace zek::d3d8 {
namespace {

struct AttributeFormat {
  GLint size;
  GLenum type;
  GLboolean normalized;
};

// Components an element lacks are filled in by OpenGL as 0, 0, 1 for y, z and w. Types not listed
// are read as four floats.
AttributeFormat FormatOf(DWORD type) {
  switch (type) {
    case D3DVSDT_FLOAT1: return {1, GL_FLOAT, GL_FALSE};
    case D3DVSDT_FLOAT2: return {2, GL_FLOAT, GL_FALSE};
    case D3DVSDT_FLOAT3: return {3, GL_FLOAT, GL_FALSE};
    // OpenGL accepts GL_BGRA as a size only for normalized attributes.
    case D3DVSDT_D3DCOLOR: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};  // stored B, G, R, A
    case D3DVSDT_UBYTE4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case D3DVSDT_SHORT2: return {2, GL_SHORT, GL_FALSE};
    case D3DVSDT_SHORT4: return {4, GL_SHORT, GL_FALSE};
    default: return {4, GL_FLOAT, GL_FALSE};
  }
}

// Any mip value but point or linear gives a filter that never leaves the base level.
GLenum MinFilter(DWORD min, DWORD mip) {
  const bool linear = min == D3DTEXF_LINEAR || min == D3DTEXF_ANISOTROPIC;
  if (mip == D3DTEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  if (mip == D3DTEXF_LINEAR) return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  return linear ? GL_LINEAR : GL_NEAREST;
}

}  // namespace

void ColourFloats(D3DCOLOR c, GLfloat out[4]) {
  // 0x80FF0000 gives red 1, green 0, blue 0 and alpha 128/255, about 0.5.
  out[0] = ((c >> 16) & 0xff) / 255.0f;
  out[1] = ((c >> 8) & 0xff) / 255.0f;
  out[2] = (c & 0xff) / 255.0f;
  out[3] = ((c >> 24) & 0xff) / 255.0f;
}

void ApplySamplerParams(GLuint s, const SamplerParams& p) {
  glSamplerParameteri(s, GL_TEXTURE_WRAP_S, static_cast<GLint>(Lookup(kGlAddress, p.addressU, GL_REPEAT)));
  glSamplerParameteri(s, GL_TEXTURE_WRAP_T, static_cast<GLint>(Lookup(kGlAddress, p.addressV, GL_REPEAT)));
  const bool magLinear = p.mag == D3DTEXF_LINEAR || p.mag == D3DTEXF_ANISOTROPIC;
  glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(MinFilter(p.min, p.mip)));
  glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, static_cast<GLfloat>(p.maxMipLevel));
  // The DWORD holds the bits of a float, so it is reinterpreted, not converted: 0xBF800000 is a
  // bias of -1.
  glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, std::bit_cast<float>(p.lodBias));
  GLfloat border[4];
  ColourFloats(p.border, border);
  glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, border);
}

void PointAttribute(GLuint location, const AttributeBinding& b) {
  const AttributeFormat f = FormatOf(b.type);
  // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at that moment, so
  // the bind comes first; the pointer argument is then a byte offset into that buffer.
  glBindBuffer(GL_ARRAY_BUFFER, b.buffer);
  glVertexAttribPointer(location, f.size, f.type, f.normalized, static_cast<GLsizei>(b.stride),
                        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.offset)));
}

}  // namespace zek::d3d8
