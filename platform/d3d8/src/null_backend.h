// The null backend: every call succeeds and nothing is drawn. Storage gets
// handles; textures and buffers keep the bytes written to them, so that a
// lock reads back what was written. It lets the facade (argument checks, reference
// counts, the recorded state) run in tests without a display or a GPU.
#pragma once

#include <map>
#include <vector>

#include "backend.h"

namespace zek::d3d8 {

class NullBackend final : public Backend {
 public:
  bool Usable() const override { return true; }
  void WindowSize(UINT& width, UINT& height) const override;
  void ApplyPresentation(bool, bool) override {}

  BackendHandle CreateTexture(D3DFORMAT format, UINT width, UINT height, UINT levels) override;
  void UploadTextureLevel(BackendHandle texture, UINT level, D3DFORMAT format, UINT width, UINT height,
                          const void* pixels) override;
  void ReadTextureLevel(BackendHandle texture, UINT level, D3DFORMAT format, void* pixels) override;
  void DeleteTexture(BackendHandle texture) override;
  BackendHandle CreateDepthStencil(UINT width, UINT height) override;
  void DeleteDepthStencil(BackendHandle) override {}
  BackendHandle CreateBuffer(UINT bytes) override;
  BYTE* MapBuffer(BackendHandle buffer, UINT offset, UINT bytes, BufferAccess access) override;
  void UnmapBuffer(BackendHandle) override {}
  void DeleteBuffer(BackendHandle buffer) override { buffers_.erase(buffer); }

  void Clear(const DeviceState&, const RenderTargets&, const ClearCall&) override {}
  void Draw(const DeviceState&, const RenderTargets&, const DrawInputs&, const DrawCall&) override {}
  void Present(const SurfaceStorage&) override {}
  void ForgetShader(std::uint32_t) override {}

 private:
  struct Texture {
    D3DFORMAT format;
    std::vector<std::vector<BYTE>> levels;
  };

  BackendHandle NextHandle() { return next_++; }

  BackendHandle next_ = 1;
  std::map<BackendHandle, Texture> textures_;
  std::map<BackendHandle, std::vector<BYTE>> buffers_;
};

}  // namespace zek::d3d8
