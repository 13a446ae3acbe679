// A 2D texture with its chain of levels; each level is a SurfaceImpl that
// counts its references on the texture.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "backend.h"
#include "resource_object.h"
#include "surface.h"

namespace zek::d3d8 {

class TextureImpl final : public Resource8Object<IDirect3DTexture8, D3DRTYPE_TEXTURE> {
 public:
  TextureImpl(DeviceImpl& device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
              D3DPOOL pool, BackendHandle texels);
  ~TextureImpl() override;

  DWORD SetLOD(DWORD lod) override;
  DWORD GetLOD() override { return lod_; }
  DWORD GetLevelCount() override { return static_cast<DWORD>(levels_.size()); }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;
  HRESULT AddDirtyRect(const RECT*) override { return D3D_OK; }  // every unlock uploads at once
  HRESULT FillLevel(UINT level, const void* texels, UINT pitch);

  BackendHandle handle() const { return handle_; }

 private:
  BackendHandle handle_;
  std::uint64_t bytes_;
  DWORD lod_ = 0;
  std::vector<std::unique_ptr<SurfaceImpl>> levels_;
};

// Levels in a full chain down to 1x1.
UINT FullMipCount(UINT width, UINT height);
// The bytes of the first `levels` levels.
std::uint64_t TextureBytes(D3DFORMAT format, UINT width, UINT height, UINT levels);

}  // namespace zek::d3d8
