// The methods every Direct3D resource shares: COM reference counting on
// Lifetime, GetDevice, and the optional private-data and priority calls,
// which the system does not use and which fail honestly.
#pragma once

#include <d3d8.h>

#include "lifetime.h"
#include "refusal.h"

namespace zek::d3d8 {

HRESULT GetDeviceOf(const Lifetime& object, IDirect3DDevice8** out);

template <class Interface>
class ResourceObject : public Interface, public Lifetime {
 public:
  HRESULT QueryInterface(REFIID, void** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return AddPublic(); }
  ULONG Release() override { return ReleasePublic(); }
  HRESULT GetDevice(IDirect3DDevice8** out) override { return GetDeviceOf(*this, out); }
  HRESULT SetPrivateData(REFGUID, const void*, DWORD, DWORD) override { ZEK_REFUSE("not offered by this device"); }
  HRESULT GetPrivateData(REFGUID, void*, DWORD*) override { return D3DERR_NOTFOUND; }
  HRESULT FreePrivateData(REFGUID) override { return D3DERR_NOTFOUND; }

 protected:
  using Lifetime::Lifetime;
};

// Resources proper (textures, buffers) add priority, preloading and a type.
template <class Interface, D3DRESOURCETYPE kType>
class Resource8Object : public ResourceObject<Interface> {
 public:
  DWORD SetPriority(DWORD) override { return 0; }
  DWORD GetPriority() override { return 0; }
  void PreLoad() override {}
  D3DRESOURCETYPE GetType() override { return kType; }

 protected:
  using ResourceObject<Interface>::ResourceObject;
};

}  // namespace zek::d3d8
