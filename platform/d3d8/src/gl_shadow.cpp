#include "gl_shadow.h"

#include <bit>

#include "gl_tables.h"

namespace zek::d3d8 {

namespace {

// On a target without alpha the stored alpha is whatever draws left there,
// while Direct3D reads destination alpha 1: the factors that read it become
// their value at 1 (SRCALPHASAT is min(As, 1 - Ad), so 0).
GLenum WithOpaqueDestination(GLenum factor) {
  switch (factor) {
    case GL_DST_ALPHA: return GL_ONE;
    case GL_ONE_MINUS_DST_ALPHA: case GL_SRC_ALPHA_SATURATE: return GL_ZERO;
    default: return factor;
  }
}

}  // namespace

RasterState RasterStateFrom(const DeviceState& state, bool hasDepth, bool targetHasAlpha) {
  const auto& rs = state.renderStates;
  RasterState r;
  r.blend = rs[D3DRS_ALPHABLENDENABLE] ? GL_TRUE : GL_FALSE;
  if (r.blend) {
    r.blendSrc = Lookup(kGlBlendFactor, rs[D3DRS_SRCBLEND], GL_ONE);
    r.blendDst = Lookup(kGlBlendFactor, rs[D3DRS_DESTBLEND], GL_ZERO);
    if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA) r.blendDst = GL_ONE_MINUS_SRC_ALPHA;
    if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA) r.blendDst = GL_SRC_ALPHA;
    if (!targetHasAlpha) {
      r.blendSrc = WithOpaqueDestination(r.blendSrc);
      r.blendDst = WithOpaqueDestination(r.blendDst);
    }
    r.blendEquation = Lookup(kGlBlendOp, rs[D3DRS_BLENDOP], GL_FUNC_ADD);
  }
  r.depthTest = hasDepth && rs[D3DRS_ZENABLE] != D3DZB_FALSE ? GL_TRUE : GL_FALSE;
  r.depthWrite = r.depthTest && rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE;
  if (r.depthTest) r.depthFunc = Lookup(kGlCompare, rs[D3DRS_ZFUNC], GL_LEQUAL);
  r.stencilTest = hasDepth && rs[D3DRS_STENCILENABLE] ? GL_TRUE : GL_FALSE;
  if (r.stencilTest) {
    r.stencilFunc = Lookup(kGlCompare, rs[D3DRS_STENCILFUNC], GL_ALWAYS);
    r.stencilRef = static_cast<GLint>(rs[D3DRS_STENCILREF]);
    r.stencilMask = rs[D3DRS_STENCILMASK];
    r.stencilWriteMask = rs[D3DRS_STENCILWRITEMASK];
    r.stencilFail = Lookup(kGlStencilOp, rs[D3DRS_STENCILFAIL], GL_KEEP);
    r.stencilDepthFail = Lookup(kGlStencilOp, rs[D3DRS_STENCILZFAIL], GL_KEEP);
    r.stencilPass = Lookup(kGlStencilOp, rs[D3DRS_STENCILPASS], GL_KEEP);
  }
  // Targets are stored top-down, which turns Direct3D's clockwise (on
  // screen) into OpenGL's counter-clockwise: with the front face CCW,
  // culling Direct3D's CCW triangles culls OpenGL's back faces.
  r.cull = rs[D3DRS_CULLMODE] == D3DCULL_CW || rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_TRUE : GL_FALSE;
  r.cullFace = rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_FRONT : GL_BACK;
  r.polygonMode = Lookup(kGlPolygonMode, rs[D3DRS_FILLMODE], GL_FILL);
  const DWORD mask = rs[D3DRS_COLORWRITEENABLE];
  auto bit = [mask](DWORD channel) -> GLboolean { return (mask & channel) ? GL_TRUE : GL_FALSE; };
  // Without alpha in the target its channel is written freely: llvmpipe
  // draws with a partial colour mask by reading every pixel back first,
  // which makes opaque draws more than twice as slow.
  r.colorMask = {bit(D3DCOLORWRITEENABLE_RED), bit(D3DCOLORWRITEENABLE_GREEN), bit(D3DCOLORWRITEENABLE_BLUE),
                 targetHasAlpha ? bit(D3DCOLORWRITEENABLE_ALPHA) : GLboolean{GL_TRUE}};
  r.depthBias = static_cast<GLfloat>(static_cast<LONG>(rs[D3DRS_ZBIAS]));
  return r;
}

namespace {

void Enable(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }

}  // namespace

void GlShadow::Apply(const RasterState& w) {
  RasterState& h = raster;
  const bool all = !known;
  if (all || w.blend != h.blend) Enable(GL_BLEND, w.blend);
  if (all || w.blendSrc != h.blendSrc || w.blendDst != h.blendDst) glBlendFunc(w.blendSrc, w.blendDst);
  if (all || w.blendEquation != h.blendEquation) glBlendEquation(w.blendEquation);
  if (all || w.depthTest != h.depthTest) Enable(GL_DEPTH_TEST, w.depthTest);
  if (all || w.depthWrite != h.depthWrite) glDepthMask(w.depthWrite);
  if (all || w.depthFunc != h.depthFunc) glDepthFunc(w.depthFunc);
  if (all || w.stencilTest != h.stencilTest) Enable(GL_STENCIL_TEST, w.stencilTest);
  if (all || w.stencilFunc != h.stencilFunc || w.stencilRef != h.stencilRef || w.stencilMask != h.stencilMask) {
    glStencilFunc(w.stencilFunc, w.stencilRef, w.stencilMask);
  }
  if (all || w.stencilWriteMask != h.stencilWriteMask) glStencilMask(w.stencilWriteMask);
  if (all || w.stencilFail != h.stencilFail || w.stencilDepthFail != h.stencilDepthFail ||
      w.stencilPass != h.stencilPass) {
    glStencilOp(w.stencilFail, w.stencilDepthFail, w.stencilPass);
  }
  if (all || w.cull != h.cull) Enable(GL_CULL_FACE, w.cull);
  if (all || w.cullFace != h.cullFace) glCullFace(w.cullFace);
  if (all || w.polygonMode != h.polygonMode) glPolygonMode(GL_FRONT_AND_BACK, w.polygonMode);
  if (all || w.colorMask != h.colorMask) glColorMask(w.colorMask[0], w.colorMask[1], w.colorMask[2], w.colorMask[3]);
  if (all || w.depthBias != h.depthBias) {
    Enable(GL_POLYGON_OFFSET_FILL, w.depthBias != 0.0f);
    glPolygonOffset(-w.depthBias, -w.depthBias);  // a larger bias draws nearer
  }
  if (all) {
    glFrontFace(GL_CCW);
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);  // flat shading takes the first vertex, as in Direct3D
    glEnable(GL_PROGRAM_POINT_SIZE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
  }
  h = w;
  known = true;
  ZEK_GL_CHECK("raster state");
}

void GlShadow::UseProgram(GLuint id) {
  if (program == id) return;
  glUseProgram(id);
  program = id;
}

void GlShadow::BindFramebuffer(GLuint id) {
  if (framebuffer == id) return;
  glBindFramebuffer(GL_FRAMEBUFFER, id);
  framebuffer = id;
}

void GlShadow::SetViewport(GLint x, GLint y, GLint width, GLint height, GLfloat minZ, GLfloat maxZ) {
  const std::array<GLint, 4> v{x, y, width, height};
  if (v != viewport) {
    glViewport(x, y, width, height);
    glScissor(x, y, width, height);  // the scissor, when on, always bounds the viewport
    viewport = v;
  }
  const std::array<GLfloat, 2> range{minZ, maxZ};
  if (range != depthRange) {
    glDepthRange(minZ, maxZ);
    depthRange = range;
  }
}

void GlShadow::SetScissor(bool enabled) {
  if (scissor == enabled && known) return;
  Enable(GL_SCISSOR_TEST, enabled);
  scissor = enabled;
}

void GlShadow::BindTexture(unsigned unit, GLuint texture) {
  if (textures[unit] == texture) return;
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture);
  textures[unit] = texture;
}

}  // namespace zek::d3d8
