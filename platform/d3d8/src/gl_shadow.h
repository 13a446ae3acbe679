// The fixed OpenGL state a draw needs, derived from the Direct3D render
// states, and the shadow of what OpenGL currently has. Apply compares group
// by group and calls OpenGL only for the groups that differ.
#pragma once

#include <array>
#include <compare>

#include "device_state.h"
#include "gl.h"

namespace zek::d3d8 {

struct RasterState {
  GLboolean blend = GL_FALSE;
  GLenum blendSrc = GL_ONE, blendDst = GL_ZERO, blendEquation = GL_FUNC_ADD;
  GLboolean depthTest = GL_FALSE, depthWrite = GL_TRUE;
  GLenum depthFunc = GL_LESS;
  GLboolean stencilTest = GL_FALSE;
  GLenum stencilFunc = GL_ALWAYS;
  GLint stencilRef = 0;
  GLuint stencilMask = ~0u, stencilWriteMask = ~0u;
  GLenum stencilFail = GL_KEEP, stencilDepthFail = GL_KEEP, stencilPass = GL_KEEP;
  GLboolean cull = GL_FALSE;
  GLenum cullFace = GL_BACK;
  GLenum polygonMode = GL_FILL;
  std::array<GLboolean, 4> colorMask{GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  GLfloat depthBias = 0.0f;
  auto operator<=>(const RasterState&) const = default;
};

RasterState RasterStateFrom(const DeviceState& state, bool hasDepth, bool targetHasAlpha);

struct GlShadow {
  RasterState raster;
  bool known = false;  // false: OpenGL state unknown, apply everything
  GLuint program = 0;
  GLuint framebuffer = ~0u;
  std::array<GLint, 4> viewport{-1, -1, -1, -1};
  std::array<GLfloat, 2> depthRange{-1.0f, -1.0f};
  bool scissor = false;
  std::array<GLuint, 8> textures{};

  void Apply(const RasterState& want);
  void UseProgram(GLuint id);
  void BindFramebuffer(GLuint id);
  void SetViewport(GLint x, GLint y, GLint width, GLint height, GLfloat minZ, GLfloat maxZ);
  void SetScissor(bool enabled);
  void BindTexture(unsigned unit, GLuint texture);
  void Forget() { *this = GlShadow{}; }
};

}  // namespace zek::d3d8
