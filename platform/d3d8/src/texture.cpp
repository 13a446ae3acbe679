/*
 * Owns one backend texture and presents each of its levels as a surface that shares the handle.
 * Calls that name a level check the index here, then pass to that surface, which keeps its own
 * lock state, so different levels can be locked at the same time.
 */
#include "texture.h"

#include <d3d8/texture_fill.h>

#include <algorithm>

#include "device.h"
#include "formats.h"
#include "refusal.h"

namespace zek::d3d8 {

UINT FullMipCount(UINT width, UINT height) {
  UINT levels = 1;
  // Halving the larger side rounds down: 256x64 gives 9 levels, 5x3 gives 3 (5, 2, 1).
  for (UINT size = std::max(width, height); size > 1; size /= 2) ++levels;
  return levels;
}

std::uint64_t TextureBytes(D3DFORMAT format, UINT width, UINT height, UINT levels) {
  std::uint64_t bytes = 0;
  // Each side stops at 1 while the other goes on shrinking: 8x2 is followed by 4x1, 2x1 and 1x1.
  for (UINT i = 0; i < levels; ++i) bytes += SurfaceBytes(format, std::max(1u, width >> i), std::max(1u, height >> i));
  return bytes;
}

TextureImpl::TextureImpl(DeviceImpl& device, UINT width, UINT height, UINT levels, DWORD usage,
                         D3DFORMAT format, D3DPOOL pool, BackendHandle texels)
    : Resource8Object(device, 1), handle_(texels), bytes_(TextureBytes(format, width, height, levels)) {
  for (UINT i = 0; i < levels; ++i) {
    const UINT w = std::max(1u, width >> i), h = std::max(1u, height >> i);
    const D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, usage, pool, SurfaceBytes(format, w, h),
                               D3DMULTISAMPLE_NONE, w, h};
    levels_.push_back(std::make_unique<SurfaceImpl>(*this, desc, texels, static_cast<std::int32_t>(i)));
  }
}

TextureImpl::~TextureImpl() {
  // The surfaces borrow handle_, so they go before the texture is deleted.
  levels_.clear();
  device().backend().DeleteTexture(handle_);
  device().ReleaseTextureBytes(bytes_);
}

DWORD TextureImpl::SetLOD(DWORD lod) {
  const DWORD old = lod_;
  // Clamped to the last level: with 4 levels, 9 is stored as 3. This needs at least one level, as
  // the subtraction is unsigned.
  lod_ = std::min<DWORD>(lod, GetLevelCount() - 1);
  return old;
}

HRESULT TextureImpl::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  ZEK_REFUSE_IF(level >= levels_.size());
  return levels_[level]->GetDesc(desc);
}

HRESULT TextureImpl::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
  ZEK_REFUSE_IF(!surface || level >= levels_.size());
  levels_[level]->AddRef();
  *surface = levels_[level].get();
  return D3D_OK;
}

HRESULT TextureImpl::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  ZEK_REFUSE_IF(level >= levels_.size());
  return levels_[level]->LockRect(locked, rect, flags);
}

HRESULT TextureImpl::UnlockRect(UINT level) {
  ZEK_REFUSE_IF(level >= levels_.size());
  return levels_[level]->UnlockRect();
}

HRESULT TextureImpl::FillLevel(UINT level, const void* texels, UINT pitch) {
  ZEK_REFUSE_IF(level >= levels_.size());
  return levels_[level]->Fill(texels, pitch);
}

}  // namespace zek::d3d8

extern "C" HRESULT ZekFillTextureLevel(IDirect3DTexture8* texture, UINT level, const void* texels, UINT pitch) {
  // The cast gives null for a null pointer or another implementation's texture, and both return
  // the error without a debugger line.
  auto* own = dynamic_cast<zek::d3d8::TextureImpl*>(texture);
  return own ? own->FillLevel(level, texels, pitch) : D3DERR_INVALIDCALL;
}
