// Resource creation: argument checks, then the backend's storage, then the
// facade object that owns it.
#include <algorithm>

#include "buffers.h"
#include "device.h"
#include "direct3d.h"
#include "formats.h"
#include "refusal.h"
#include "surface.h"
#include "texture.h"

namespace zek::d3d8 {

// The output is set to null before the remaining checks, so a caller sees null after any later
// failure. The byte budget is tested before the backend is asked and charged only once it has
// delivered, so a failed creation costs nothing.
HRESULT DeviceImpl::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture8** texture) {
  ZEK_REFUSE_IF(!texture);
  *texture = nullptr;
  const DWORD maxSize = d3d_.Limits().maxTextureSize;
  ZEK_REFUSE_IF(!IsTextureFormat(format));
  ZEK_REFUSE_IF(width == 0 || height == 0 || width > maxSize || height > maxSize);
  // System memory and scratch textures are refused, although the buffer methods do accept system
  // memory.
  ZEK_REFUSE_IF(pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED);
  const bool target = (usage & D3DUSAGE_RENDERTARGET) != 0;
  // A texture to be rendered to must be in the default pool and have a format that can be a
  // target; being a valid texture format is not enough.
  ZEK_REFUSE_IF(target && (pool != D3DPOOL_DEFAULT || !IsRenderTargetFormat(format)));
  const UINT full = FullMipCount(width, height);
  // Zero asks for the whole chain and larger requests are cut to it: with a full chain of 9
  // levels, 0 gives 9, 4 stays 4 and 12 becomes 9.
  levels = levels == 0 ? full : std::min(levels, full);
  // Computed from the adjusted level count, so the budget covers the levels really created.
  const std::uint64_t bytes = TextureBytes(format, width, height, levels);
  if (textureBytes_ + bytes > kMaxTextureBytes) {
    // Static, so the site keeps its state from one refusal to the next. This case is reported by
    // hand because it returns the out of memory code.
    static RefusalSite site;
    Refuse(site, __func__, "all textures together", "more than the 1 GB the device's textures may take");
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  const BackendHandle texels = backend_->CreateTexture(format, width, height, levels);
  if (!texels) return D3DERR_OUTOFVIDEOMEMORY;
  // Must match what the texture later hands to ReleaseTextureBytes.
  textureBytes_ += bytes;
  *texture = new TextureImpl(*this, width, height, levels, usage, format, pool, texels);
  return D3D_OK;
}

HRESULT DeviceImpl::CreateVolumeTexture(UINT, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                        IDirect3DVolumeTexture8**) {
  ZEK_REFUSE("not offered by this device");
}

HRESULT DeviceImpl::CreateCubeTexture(UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DCubeTexture8**) {
  ZEK_REFUSE("not offered by this device");
}

// Usage, pool and fvf do not influence the storage: the backend is told only the length, and the
// rest is kept in the description. Buffers are not charged to the texture budget.
HRESULT DeviceImpl::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer8** buffer) {
  ZEK_REFUSE_IF(!buffer);
  *buffer = nullptr;
  // The pool values run from default (0) through managed to system memory (2), so the comparison
  // turns away scratch and anything beyond.
  ZEK_REFUSE_IF(length == 0 || pool > D3DPOOL_SYSTEMMEM);
  const BackendHandle storage = backend_->CreateBuffer(length);
  if (!storage) return D3DERR_OUTOFVIDEOMEMORY;
  const D3DVERTEXBUFFER_DESC desc{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf};
  *buffer = new VertexBufferImpl(*this, desc, storage);
  return D3D_OK;
}

HRESULT DeviceImpl::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer8** buffer) {
  ZEK_REFUSE_IF(!buffer);
  *buffer = nullptr;
  ZEK_REFUSE_IF(length == 0 || pool > D3DPOOL_SYSTEMMEM);
  // Other formats have no index size; draws multiply by the buffer's indexSize to find the end of
  // the range.
  ZEK_REFUSE_IF(format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32);
  const BackendHandle storage = backend_->CreateBuffer(length);
  if (!storage) return D3DERR_OUTOFVIDEOMEMORY;
  // Filled by position, so the order must follow the fields of the Direct3D structure. Unlike the
  // vertex description it begins with the caller's format and has no fvf at the end.
  const D3DINDEXBUFFER_DESC desc{format, D3DRTYPE_INDEXBUFFER, usage, pool, length};
  *buffer = new IndexBufferImpl(*this, desc, storage);
  return D3D_OK;
}

// Makes a standalone colour surface that is not part of a texture; its memory is not added to
// textureBytes_.
HRESULT DeviceImpl::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE samples,
                                       BOOL, IDirect3DSurface8** surface) {
  ZEK_REFUSE_IF(!surface);
  *surface = nullptr;
  const DWORD maxSize = d3d_.Limits().maxTextureSize;
  ZEK_REFUSE_IF(!IsRenderTargetFormat(format));
  ZEK_REFUSE_IF(samples != D3DMULTISAMPLE_NONE);
  ZEK_REFUSE_IF(width == 0 || height == 0 || width > maxSize || height > maxSize);
  const SurfaceStorage storage = ColourStorage(*backend_, format, width, height);
  // The colour storage counts as created when its texture is set; for depth surfaces the
  // depthStencil member is tested instead.
  if (!storage.texture) return D3DERR_OUTOFVIDEOMEMORY;
  const D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                             SurfaceBytes(format, width, height), samples, width, height};
  *surface = new SurfaceImpl(*this, 1, desc, storage);
  return D3D_OK;
}

HRESULT DeviceImpl::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE samples,
                                              IDirect3DSurface8** surface) {
  ZEK_REFUSE_IF(!surface);
  *surface = nullptr;
  const DWORD maxSize = d3d_.Limits().maxTextureSize;
  ZEK_REFUSE_IF(!IsDepthFormat(format) || samples != D3DMULTISAMPLE_NONE);
  ZEK_REFUSE_IF(width == 0 || height == 0 || width > maxSize || height > maxSize);
  // Only the size is passed on, so the storage does not depend on which depth format was asked
  // for; the description still reports the requested one.
  const SurfaceStorage storage = DepthStorage(*backend_, width, height);
  if (!storage.depthStencil) return D3DERR_OUTOFVIDEOMEMORY;
  // The reported size is four bytes per pixel for every accepted depth format: 640 by 480 gives
  // 1228800.
  const D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, 4 * width * height,
                             samples, width, height};
  *surface = new SurfaceImpl(*this, 1, desc, storage);
  return D3D_OK;
}

HRESULT DeviceImpl::CreateImageSurface(UINT, UINT, D3DFORMAT, IDirect3DSurface8**) { ZEK_REFUSE("not offered by this device"); }

}  // namespace zek::d3d8
