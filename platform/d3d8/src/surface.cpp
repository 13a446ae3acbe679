/*
 * Gives one surface type two kinds of storage: its own, which it frees, or a level of a texture,
 * whose handle it borrows. A lock hands out a pointer into a CPU copy of the whole surface, and
 * the unlock uploads that copy and returns the buffer to the device. hasContent_ links the two: it
 * decides whether the next lock must read texels back first. Fill uploads directly, without the
 * copy.
 */
#include "surface.h"

#include <utility>

#include "device.h"
#include "formats.h"
#include "refusal.h"
#include "texture.h"

namespace zek::d3d8 {

SurfaceImpl::SurfaceImpl(DeviceImpl& device, ULONG publicRefs, const D3DSURFACE_DESC& desc, SurfaceStorage storage)
    : ResourceObject(device, publicRefs), desc_(desc), storage_(storage) {
  // Drawing can fill a render target without any lock or Fill, so it counts as having content from
  // the start and a lock reads it back.
  hasContent_ = (desc.Usage & D3DUSAGE_RENDERTARGET) != 0;
  if (FindFormat(desc.Format)) storage_.alpha = FormatHasAlpha(desc.Format);
}

SurfaceImpl::SurfaceImpl(TextureImpl& texture, const D3DSURFACE_DESC& desc, BackendHandle texels, std::int32_t level)
    : ResourceObject(static_cast<Lifetime*>(&texture)), desc_(desc), container_(&texture) {
  storage_.texture = texels;
  storage_.level = level;
  storage_.width = desc.Width;
  storage_.height = desc.Height;
  storage_.alpha = FormatHasAlpha(desc.Format);
  hasContent_ = (desc.Usage & D3DUSAGE_RENDERTARGET) != 0;
}

SurfaceImpl::~SurfaceImpl() {
  // With a container, the texels belong to the texture, which deletes them once for all its
  // levels.
  if (!container_) FreeStorage();
}

void SurfaceImpl::FreeStorage() {
  if (storage_.texture) device().backend().DeleteTexture(storage_.texture);
  if (storage_.depthStencil) device().backend().DeleteDepthStencil(storage_.depthStencil);
  storage_ = SurfaceStorage{};
}

void SurfaceImpl::Replace(UINT width, UINT height, SurfaceStorage storage) {
  FreeStorage();
  storage.alpha = storage_.alpha;
  storage_ = storage;
  desc_.Width = width;
  desc_.Height = height;
  // Size follows the new dimensions, so that GetDesc stays consistent; the format is kept.
  desc_.Size = SurfaceBytes(desc_.Format, width, height);
}

SurfaceStorage ColourStorage(Backend& backend, D3DFORMAT format, UINT width, UINT height) {
  SurfaceStorage storage;
  storage.texture = backend.CreateTexture(format, width, height, 1);
  storage.width = width;
  storage.height = height;
  return storage;
}

SurfaceStorage DepthStorage(Backend& backend, UINT width, UINT height) {
  SurfaceStorage storage;
  storage.depthStencil = backend.CreateDepthStencil(width, height);
  storage.width = width;
  storage.height = height;
  return storage;
}

HRESULT SurfaceImpl::GetContainer(REFIID, void** container) {
  ZEK_REFUSE_IF(!container);
  if (container_) {
    // The caller receives a counted reference and must release it.
    container_->AddRef();
    *container = static_cast<IDirect3DTexture8*>(container_);
    return D3D_OK;
  }
  IDirect3DDevice8* owner = nullptr;
  const HRESULT hr = GetDevice(&owner);
  *container = owner;
  return hr;
}

HRESULT SurfaceImpl::GetDesc(D3DSURFACE_DESC* desc) {
  ZEK_REFUSE_IF(!desc);
  *desc = desc_;
  return D3D_OK;
}

HRESULT SurfaceImpl::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  const FormatCaps* format = FindFormat(desc_.Format);
  ZEK_REFUSE_IF(!locked || locked_ || IsDepth() || !format);
  RECT whole{0, 0, static_cast<LONG>(desc_.Width), static_cast<LONG>(desc_.Height)};
  const RECT r = rect ? *rect : whole;
  // The right and bottom edges are exclusive: on a surface 64 wide, right may be 64 but left at
  // most 63. Empty and inverted rectangles are refused.
  ZEK_REFUSE_IF(r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom || r.right > whole.right ||
                    r.bottom > whole.bottom,
                "the rectangle must lie within the surface");
  staging_ = device().TakeLockScratch();
  // The copy covers the whole surface even for a small rectangle, because the unlock uploads all
  // of it. Texels that are not read back are zero, so a discarding lock also clears what lies
  // outside its rectangle.
  staging_.assign(SurfaceBytes(desc_.Format, desc_.Width, desc_.Height), 0);
  if (hasContent_ && !(flags & D3DLOCK_DISCARD)) {
    device().backend().ReadTextureLevel(storage_.texture, static_cast<UINT>(storage_.level), desc_.Format,
                                        staging_.data());
  }
  const UINT pitch = format->bytesPerTexel * desc_.Width;
  locked->Pitch = static_cast<INT>(pitch);
  // With 4 bytes per texel and a width of 64, the pitch is 256; a rectangle starting at left 3,
  // top 2 begins at byte 2 * 256 + 3 * 4 = 524.
  locked->pBits = staging_.data() + r.top * pitch + r.left * format->bytesPerTexel;
  locked_ = true;
  lockedReadOnly_ = (flags & D3DLOCK_READONLY) != 0;
  return D3D_OK;
}

HRESULT SurfaceImpl::UnlockRect() {
  ZEK_REFUSE_IF(!locked_);
  // A read-only lock uploads nothing, so anything written through its pointer is lost.
  if (!lockedReadOnly_) {
    device().backend().UploadTextureLevel(storage_.texture, static_cast<UINT>(storage_.level), desc_.Format,
                                          desc_.Width, desc_.Height, staging_.data());
    hasContent_ = true;
  }
  locked_ = false;
  device().GiveBackLockScratch(std::exchange(staging_, {}));  // textures are locked once or rarely: keep no copy
  return D3D_OK;
}

HRESULT SurfaceImpl::Fill(const void* texels, UINT pitch) {
  const FormatCaps* format = FindFormat(desc_.Format);
  // Refused during a lock, since the later unlock would overwrite these texels with the staging
  // copy.
  ZEK_REFUSE_IF(!texels || locked_ || IsDepth() || !format);
  ZEK_REFUSE_IF(pitch != format->bytesPerTexel * desc_.Width, "the rows must be as long as the surface's");
  device().backend().UploadTextureLevel(storage_.texture, static_cast<UINT>(storage_.level), desc_.Format,
                                        desc_.Width, desc_.Height, texels);
  hasContent_ = true;
  return D3D_OK;
}

}  // namespace zek::d3d8
