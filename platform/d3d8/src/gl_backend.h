// The OpenGL backend: owns the context and every OpenGL object of one
// device, keeps a shadow of the OpenGL state, and at each draw pushes only
// what differs from it. It reads the recorded Direct3D state; it never
// decides Direct3D semantics such as argument checks or reference counts.
#pragma once

#include <d3d8.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "device_state.h"
#include "formats.h"
#include "gl.h"
#include "gl_context.h"
#include "gl_shadow.h"
#include "program_key.h"
#include "vertex_layout.h"

namespace zek::d3d8 {

class ProgramCache;
struct VertexShaderObject;

// One draw call, after the facade has checked it.
struct DrawCall {
  D3DPRIMITIVETYPE type;
  UINT vertexCount;      // vertices (or indices) the primitive count needs
  UINT first;            // start vertex, or start index
  INT baseVertex;        // added to every index
  bool indexed;
  const VertexLayout* layout;
  const VertexShaderObject* shader;  // null: fixed-function pipeline
  // DrawPrimitiveUP / DrawIndexedPrimitiveUP: the program's own memory.
  const void* userVertices = nullptr;
  UINT userStride = 0;
  UINT userVertexBytes = 0;
  const void* userIndices = nullptr;
  UINT userIndexSize = 0;
};

// What a colour or depth surface is in OpenGL.
struct GlSurface {
  GLuint texture = 0;       // colour: texture and level
  GLint level = 0;
  GLuint renderbuffer = 0;  // depth-stencil
  UINT width = 0, height = 0;
  // False for formats without alpha: the stored alpha means nothing (draws
  // write it freely), so blending reads destination alpha as 1, sampling
  // swizzles it to 1 and read-backs return it as 0xFF, as in Direct3D.
  bool alpha = true;
};

class GlBackend {
 public:
  explicit GlBackend(GlContext context);
  ~GlBackend();
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  bool Usable() const { return context_.Usable(); }
  const GlContext& context() const { return context_; }

  GLuint CreateTexture(const FormatInfo& format, UINT width, UINT height, UINT levels);
  void UploadTextureLevel(GLuint texture, UINT level, const FormatInfo& format, UINT width, UINT height,
                          const void* pixels);
  void ReadTextureLevel(GLuint texture, UINT level, const FormatInfo& format, void* pixels);
  void DeleteTexture(GLuint texture);
  GLuint CreateDepthStencil(UINT width, UINT height);
  void DeleteDepthStencil(GLuint renderbuffer);
  GLuint CreateBuffer(UINT bytes);
  void ReplaceBuffer(GLuint buffer, UINT bytes, const void* data);  // D3DLOCK_DISCARD: the whole buffer
  void UpdateBuffer(GLuint buffer, UINT offset, UINT bytes, const void* data);
  void DeleteBuffer(GLuint buffer);

  void Clear(const DeviceState& state, const GlSurface& target, const GlSurface* depth, DWORD flags,
             D3DCOLOR color, float z, DWORD stencil, const D3DRECT* rects, DWORD rectCount);
  void Draw(const DeviceState& state, const GlSurface& target, const GlSurface* depth, const DrawCall& call);
  void Present(const GlSurface& backBuffer);
  void ForgetProgramsOf(const VertexShaderObject& shader);

 private:
  // What one vertex attribute location is pointed at.
  struct AttributeShadow {
    bool enabled = false;
    GLuint buffer = 0;
    DWORD type = 0, offset = 0, stride = 0;
    bool operator==(const AttributeShadow&) const = default;
  };
  // A sampler's parameters as the stage states last set them.
  struct SamplerShadow {
    DWORD addressU = 0, addressV = 0, mag = 0, min = 0, mip = 0, maxMipLevel = 0, lodBias = 0, border = 0;
    bool operator==(const SamplerShadow&) const = default;
  };

  bool BindTarget(const GlSurface& target, const GlSurface* depth);
  GLuint FramebufferFor(const GlSurface& target, const GlSurface* depth);
  void ForgetFramebuffersUsing(GLuint texture, GLuint renderbuffer);
  void ApplyViewport(const D3DVIEWPORT8& viewport);
  void BindVertexInput(const DeviceState& state, const DrawCall& call);
  void BindTextures(const DeviceState& state, const ProgramKey& key);
  void IssueDraw(const DeviceState& state, const DrawCall& call);
  GLuint StreamUserData(GLuint buffer, UINT& capacity, GLenum target, const void* data, UINT bytes);

  GlContext context_;
  GlShadow shadow_;
  std::unique_ptr<ProgramCache> programs_;
  GLuint vertexArray_ = 0;
  GLuint samplers_[kMaxTextureStages] = {};
  std::array<SamplerShadow, kMaxTextureStages> samplerState_{};
  std::array<AttributeShadow, 16> attributes_{};
  GLuint elementBuffer_ = 0;
  GLuint userVertexBuffer_ = 0, userIndexBuffer_ = 0;
  UINT userVertexCapacity_ = 0, userIndexCapacity_ = 0;
  // Framebuffers by (colour texture, level, depth renderbuffer).
  std::map<std::pair<std::pair<GLuint, GLint>, GLuint>, GLuint> framebuffers_;
};

}  // namespace zek::d3d8
