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
#include "gl_draw_context.h"
#include "gl_rehearsal.h"
#include "program_key.h"
#include "rehearsal.h"
#include "vertex_layout.h"

namespace zek::d3d8 {

class GlPresenter;
class ProgramCache;
static_assert(sizeof(BackendHandle) == sizeof(GLuint), "handles are OpenGL names");

class GlBackend final : public Backend, private RehearsalListener {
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
  // A draw's state in OpenGL's terms, with the objects it binds.
  GlDrawState StateOf(const DeviceState& state, const RenderTargets& targets, const DrawInputs& inputs,
                        const DrawCall& call, const ProgramKey& key, const RasterState& raster, GLuint program) const;
  // Rehearsing: keeps the draw's state, and what it is drawn with when the state is new.
  void Rehearse(const GlDrawState& draw, const DeviceState& state, const DrawCall& call);
  void RehearsalEnded() override;
  bool BindTarget(const SurfaceStorage& target, const SurfaceStorage* depth);
  GLuint FramebufferFor(const SurfaceStorage& target, const SurfaceStorage* depth);
  void ForgetFramebuffersUsing(GLuint texture, GLuint renderbuffer);
  void ApplyViewport(const D3DVIEWPORT8& viewport);
  void IssueDraw(const GlDrawState& draw, const DrawCall& call);

  GlContext context_;
  std::unique_ptr<GlPresenter> presenter_;  // made at the first present that goes through it
  bool presenterFailed_ = false;
  bool vsync_ = true;
  std::unique_ptr<GlDrawContext> draws_;
  std::unique_ptr<ProgramCache> programs_;
  // Framebuffers by (colour texture, level, depth renderbuffer).
  std::map<std::pair<std::pair<GLuint, GLint>, GLuint>, GLuint> framebuffers_;
  RehearsalRecord rehearsal_;
};

}  // namespace zek::d3d8
