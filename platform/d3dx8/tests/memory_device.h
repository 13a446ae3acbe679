// A device in memory for the texture tests: CreateTexture makes textures
// whose levels are plain byte arrays, GetDeviceCaps answers what the test
// sets, and every other call fails. It counts the textures alive, so that a
// test sees whether a failed load left one behind.
#pragma once

#include <d3d8.h>

#include "testkit/StubDevice.h"

#include <set>
#include <vector>

namespace zek::test {

class MemoryDevice;

class MemoryTexture final : public IDirect3DTexture8 {
 public:
  struct Level {
    UINT width, height;
    std::vector<unsigned char> bytes;
  };
  MemoryTexture(MemoryDevice* device, UINT width, UINT height, UINT levels, D3DFORMAT format, UINT bytesPerPixel);

  D3DFORMAT format;
  UINT bytesPerPixel;
  std::vector<Level> levels;
  int locks = 0;
  bool failLocks = false;

  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override;
  HRESULT GetDevice(IDirect3DDevice8** device) override;
  HRESULT SetPrivateData(REFGUID, const void*, DWORD, DWORD) override { return D3DERR_INVALIDCALL; }
  HRESULT GetPrivateData(REFGUID, void*, DWORD*) override { return D3DERR_INVALIDCALL; }
  HRESULT FreePrivateData(REFGUID) override { return D3DERR_INVALIDCALL; }
  DWORD SetPriority(DWORD) override { return 0; }
  DWORD GetPriority() override { return 0; }
  void PreLoad() override {}
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD SetLOD(DWORD) override { return 0; }
  DWORD GetLOD() override { return 0; }
  DWORD GetLevelCount() override { return static_cast<DWORD>(levels.size()); }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(UINT, IDirect3DSurface8**) override { return D3DERR_INVALIDCALL; }
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;
  HRESULT AddDirtyRect(const RECT*) override { return D3DERR_INVALIDCALL; }

 private:
  ~MemoryTexture() = default;
  MemoryDevice* device_;
  ULONG references_ = 1;
};

// Every call it does not override fails, as StubDevice's do.
class MemoryDevice final : public StubDevice {
 public:
  D3DCAPS8 caps{};
  std::set<D3DFORMAT> formats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5,
                                 D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_L8, D3DFMT_A8};
  int texturesAlive = 0;
  // Arguments of the last CreateTexture call.
  UINT lastLevels = 0;
  D3DPOOL lastPool = D3DPOOL_SYSTEMMEM;
  bool failLocks = false;

  ULONG AddRef() override { return 2; }  // lives on the test's stack
  ULONG Release() override { return 1; }
  HRESULT GetDeviceCaps(D3DCAPS8* out) override {
    *out = caps;
    return S_OK;
  }
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture8** texture) override;
};

}  // namespace zek::test
