// What each format the device creates is in OpenGL: how it is stored and
// uploaded, and how its channels are swizzled so that sampling gives what
// Direct3D gives (X8 and L8 read alpha 1, A8 reads colour 0). The packed
// 16-bit and 32-bit Direct3D formats name channels from the most significant
// bit down; in little-endian memory that is OpenGL's BGRA order with the
// *_REV packed types.
#pragma once

#include <d3d8.h>
#include <d3d8/format_table.h>

#include "gl.h"

namespace zek::d3d8 {

struct GlFormat {
  D3DFORMAT format;
  GLenum internalFormat;
  GLenum uploadFormat;
  GLenum uploadType;
  GLint swizzle[4];  // GL_TEXTURE_SWIZZLE_RGBA
};

inline constexpr GlFormat kGlFormats[] = {
    {D3DFMT_A8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    // Formats without alpha are stored with it all the same (llvmpipe renders
    // 32-bit texels far faster than 24-bit ones); it reads as 1 through the
    // swizzle, whatever draws leave there (see SurfaceStorage::alpha).
    {D3DFMT_X8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {D3DFMT_R5G6B5, GL_RGBA8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {D3DFMT_A1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_X1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {D3DFMT_A4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_L8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}},
    {D3DFMT_A8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}},
    {D3DFMT_D24S8, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
};

constexpr const GlFormat* FindGlFormat(D3DFORMAT format) {
  for (const GlFormat& gl : kGlFormats) {
    if (gl.format == format) return &gl;
  }
  return nullptr;
}

// Every format the device creates has exactly one OpenGL row, and the rows
// agree with the format table about alpha: a colour format with alpha
// samples it, one without reads 1 or (A8's colour) nothing else.
constexpr bool GlFormatsCoverTheTable() {
  std::size_t used = 0;
  for (const FormatCaps& caps : kFormatTable) {
    if (caps.uses == 0) continue;
    ++used;
    const GlFormat* gl = FindGlFormat(caps.format);
    if (!gl) return false;
    const bool colour = (caps.uses & kFormatDepthStencil) == 0;
    const bool samplesAlpha = gl->swizzle[3] == GL_ALPHA || gl->swizzle[3] == GL_RED;
    if (colour && samplesAlpha != caps.alpha) return false;
  }
  return used == sizeof kGlFormats / sizeof kGlFormats[0];
}
static_assert(GlFormatsCoverTheTable());

}  // namespace zek::d3d8
