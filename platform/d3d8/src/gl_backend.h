// The OpenGL backend: owns the context and every OpenGL object of one
// device, keeps a shadow of the OpenGL state, and at each draw pushes only
// what differs from it. Presentation is in gl_present.cpp, storage in
// gl_backend_objects.cpp, clears and draws in gl_backend.cpp.
#pragma once

#include <d3d8.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "backend.h"
#include "device_state.h"
#include "gl.h"
#include "gl_context.h"
#include "gl_shadow.h"
#include "program_key.h"
#include "vertex_layout.h"

namespace zek::d3d8 {

class GlPresenter;
class ProgramCache;
static_assert(sizeof(BackendHandle) == sizeof(GLuint), "handles are OpenGL names");

class GlBackend final : public Backend {
 public:
  explicit GlBackend(GlContext context);
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  bool Usable() const override { return context_.Usable(); }
  void WindowSize(UINT& width, UINT& height) const override;
  void ApplyPresentation(bool windowed, bool vsync) override;

  BackendHandle CreateTexture(D3DFORMAT format, UINT width, UINT height, UINT levels) override;
  void UploadTextureLevel(BackendHandle texture, UINT level, D3DFORMAT format, UINT width, UINT height,
                          const void* pixels) override;
  void ReadTextureLevel(BackendHandle texture, UINT level, D3DFORMAT format, void* pixels) override;
  void DeleteTexture(BackendHandle texture) override;
  BackendHandle CreateDepthStencil(UINT width, UINT height) override;
  void DeleteDepthStencil(BackendHandle renderbuffer) override;
  BackendHandle CreateBuffer(UINT bytes) override;
  BYTE* MapBuffer(BackendHandle buffer, UINT offset, UINT bytes, BufferAccess access) override;
  void UnmapBuffer(BackendHandle buffer) override;
  void DeleteBuffer(BackendHandle buffer) override;

  void Clear(const DeviceState& state, const RenderTargets& targets, const ClearCall& clear) override;
  void Draw(const DeviceState& state, const RenderTargets& targets, const DrawInputs& inputs,
            const DrawCall& call) override;
  void Present(const SurfaceStorage& backBuffer) override;
  void ForgetShader(std::uint32_t shaderId) override;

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

  bool BindTarget(const SurfaceStorage& target, const SurfaceStorage* depth);
  // Rehearsing: a small target with the formats of `target` (and a depth
  // buffer when `depth`), made on first use.
  bool BindRehearsalTarget(const SurfaceStorage& target, bool depth);
  GLuint FramebufferFor(const SurfaceStorage& target, const SurfaceStorage* depth);
  void ForgetFramebuffersUsing(GLuint texture, GLuint renderbuffer);
  void ApplyViewport(const D3DVIEWPORT8& viewport);
  void BindVertexInput(const DeviceState& state, const DrawInputs& inputs, const DrawCall& call);
  void BindTextures(const DeviceState& state, const DrawInputs& inputs, const ProgramKey& key);
  void IssueDraw(const DrawInputs& inputs, const DrawCall& call);
  GLuint StreamUserData(GLuint buffer, UINT& capacity, GLenum target, const void* data, UINT bytes);

  GlContext context_;
  std::unique_ptr<GlPresenter> presenter_;  // made at the first present that goes through it
  bool presenterFailed_ = false;
  bool vsync_ = true;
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
  // Rehearsal targets by (colour internal format, depth).
  struct RehearsalTarget {
    GLuint framebuffer = 0, colour = 0, depth = 0;
  };
  std::map<std::pair<GLint, bool>, RehearsalTarget> rehearsalTargets_;
};

}  // namespace zek::d3d8
