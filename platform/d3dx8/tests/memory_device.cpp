/*
 * Implements the in-memory texture and the CreateTexture call that makes it. A texture starts with
 * one reference, adds itself to the device's count of live textures and takes itself off when the
 * last reference goes. It keeps a plain pointer to the device, which must therefore outlive it.
 */
#include "memory_device.h"

#include <algorithm>

namespace zek::test {

MemoryTexture::MemoryTexture(MemoryDevice* device, UINT width, UINT height, UINT levelCount, D3DFORMAT f,
                             UINT bytes)
    : format(f), bytesPerPixel(bytes), failLocks(device->failLocks), device_(device) {
  for (UINT i = 0; i < levelCount; ++i) {
    // The bytes are filled with a non-zero value, so unwritten texels do not pass for black. Eight
    // spare bytes follow the last texel.
    levels.push_back({width, height, std::vector<unsigned char>(size_t{width} * height * bytes + 8, 0xCD)});
    width = std::max(1u, width / 2);
    height = std::max(1u, height / 2);
  }
  ++device_->texturesAlive;
}

ULONG MemoryTexture::Release() {
  const ULONG left = --references_;
  if (left == 0) {
    // The count must change before the delete, because device_ is a member.
    --device_->texturesAlive;
    delete this;
  }
  return left;
}

HRESULT MemoryTexture::GetDevice(IDirect3DDevice8** device) {
  *device = device_;
  return S_OK;
}

HRESULT MemoryTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (level >= levels.size()) return D3DERR_INVALIDCALL;
  *desc = {format, D3DRTYPE_SURFACE, 0, D3DPOOL_MANAGED, 0, D3DMULTISAMPLE_NONE, levels[level].width,
           levels[level].height};
  return S_OK;
}

HRESULT MemoryTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
  if (failLocks || level >= levels.size() || rect) return D3DERR_INVALIDCALL;
  // One counter serves all levels, so it shows unbalanced locks but not which level is held.
  ++locks;
  locked->Pitch = static_cast<INT>(levels[level].width * bytesPerPixel);
  locked->pBits = levels[level].bytes.data();
  return S_OK;
}

HRESULT MemoryTexture::UnlockRect(UINT level) {
  if (level >= levels.size() || locks == 0) return D3DERR_INVALIDCALL;
  --locks;
  return S_OK;
}

HRESULT MemoryDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD, D3DFORMAT format, D3DPOOL pool,
                                    IDirect3DTexture8** texture) {
  if (!formats.count(format) || width == 0 || height == 0) return D3DERR_INVALIDCALL;
  UINT full = 1;
  for (UINT s = std::max(width, height); s > 1; s /= 2) ++full;
  // Zero or too many levels become the full chain, for example 3 for 4x2, and lastLevels records
  // that adjusted number.
  if (levels == 0 || levels > full) levels = full;
  lastLevels = levels;
  lastPool = pool;
  const UINT bytes = format == D3DFMT_L8 || format == D3DFMT_A8 ? 1
                     : format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 ? 4 : 2;
  *texture = new MemoryTexture(this, width, height, levels, format, bytes);
  return S_OK;
}

}  // namespace zek::test
