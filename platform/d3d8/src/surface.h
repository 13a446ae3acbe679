// A surface: a texture's level, the back buffer, a render target or a
// depth-stencil surface. Colour surfaces lock through a staging copy that is
// read back from OpenGL when the level already has content and uploaded
// again on unlock.
#pragma once

#include <vector>

#include "backend.h"
#include "resource_object.h"

namespace zek::d3d8 {

class TextureImpl;

class SurfaceImpl final : public ResourceObject<IDirect3DSurface8> {
 public:
  // A surface of its own, holding its backend storage.
  SurfaceImpl(DeviceImpl& device, ULONG publicRefs, const D3DSURFACE_DESC& desc, SurfaceStorage storage);
  // Level `level` of a texture, counted on the texture.
  SurfaceImpl(TextureImpl& texture, const D3DSURFACE_DESC& desc, BackendHandle texels, std::int32_t level);
  ~SurfaceImpl() override;

  HRESULT GetContainer(REFIID riid, void** container) override;
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;
  // The whole surface from texels laid out as a lock gives them.
  HRESULT Fill(const void* texels, UINT pitch);

  const SurfaceStorage& storage() const { return storage_; }
  const D3DSURFACE_DESC& desc() const { return desc_; }
  bool IsDepth() const { return desc_.Format == D3DFMT_D24S8; }
  void MarkHasContent() { hasContent_ = true; }
  // Gives a surface of its own new storage (the back buffer on Reset).
  void Replace(UINT width, UINT height, SurfaceStorage storage);

 private:
  void FreeStorage();

  D3DSURFACE_DESC desc_;
  SurfaceStorage storage_;
  TextureImpl* container_ = nullptr;  // null for a surface of its own
  std::vector<BYTE> staging_;
  bool locked_ = false;
  bool lockedReadOnly_ = false;
  bool hasContent_ = false;
};

// New storage for a colour or depth surface of its own; handles 0 when it
// cannot be had.
SurfaceStorage ColourStorage(Backend& backend, D3DFORMAT format, UINT width, UINT height);
SurfaceStorage DepthStorage(Backend& backend, UINT width, UINT height);

}  // namespace zek::d3d8
