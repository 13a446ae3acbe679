// A made-up IDirect3D8 for device-manager tests: adapters, modes, device
// types and depth formats come from tables the test fills; CreateDevice hands
// out a FakeDevice (or fails as the test says) and records its arguments.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "testkit/StubDevice.h"

constexpr DWORD kVertexShader11 = 0xFFFE0101u;

// Capability fields other than these three stay zero, so code that reads another one sees it as
// absent. With rendersWindowed false, Caps2 is 0 as a whole.
inline D3DCAPS8 MakeCaps(DWORD devCaps, DWORD vertexShaderVersion, bool rendersWindowed = true) {
  D3DCAPS8 caps{};
  caps.DevCaps = devCaps;
  caps.VertexShaderVersion = vertexShaderVersion;
  caps.Caps2 = rendersWindowed ? D3DCAPS2_CANRENDERWINDOWED : 0;
  return caps;
}

// The device handed out: reference counted, with a back buffer to describe,
// recording the textures set and the parameters of every Reset.
class FakeDevice final : public StubDevice {
 public:
  // Lives inside the device and is not really counted: AddRef and Release return a constant 1 and
  // destroy nothing, so a pointer to it stays valid exactly as long as the FakeDevice does.
  class BackBuffer final : public IDirect3DSurface8 {
   public:
    D3DSURFACE_DESC desc{};
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetDevice(IDirect3DDevice8**) override { return D3DERR_INVALIDCALL; }
    HRESULT SetPrivateData(REFGUID, const void*, DWORD, DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT GetPrivateData(REFGUID, void*, DWORD*) override { return D3DERR_INVALIDCALL; }
    HRESULT FreePrivateData(REFGUID) override { return D3DERR_INVALIDCALL; }
    HRESULT GetContainer(REFIID, void**) override { return D3DERR_INVALIDCALL; }
    // Reports what CreateDevice and Reset last stored. Reset changes width and height alone, so
    // the format remains the one given at creation.
    HRESULT GetDesc(D3DSURFACE_DESC* out) override {
      *out = desc;
      return D3D_OK;
    }
    HRESULT LockRect(D3DLOCKED_RECT*, const RECT*, DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT UnlockRect() override { return D3DERR_INVALIDCALL; }
  };

  ULONG references = 0;  // the handler's reference is the only one
  D3DCAPS8 caps{};
  BackBuffer backBuffer;
  HRESULT resetResult = D3D_OK;
  std::vector<D3DPRESENT_PARAMETERS> resets;
  std::vector<DWORD> texturesCleared;
  int presents = 0;
  int scenes = 0;

  ULONG AddRef() override { return ++references; }
  // Only counts. The device is a member of FakeDirect3D, so reaching zero deletes nothing and a
  // test can still read the records afterwards. The count is unsigned: one Release too many wraps
  // it around instead of giving -1.
  ULONG Release() override { return --references; }
  // These are the capabilities copied at creation; changing the adapter's table later does not
  // reach a device already handed out.
  HRESULT GetDeviceCaps(D3DCAPS8* out) override {
    *out = caps;
    return D3D_OK;
  }
  // The index and type are ignored, since there is one back buffer, and no reference is added.
  HRESULT GetBackBuffer(UINT, D3DBACKBUFFER_TYPE, IDirect3DSurface8** out) override {
    *out = &backBuffer;
    return D3D_OK;
  }
  HRESULT Reset(D3DPRESENT_PARAMETERS* params) override {
    // Recorded before the result is decided, so a refused Reset is in the list too.
    resets.push_back(*params);
    // A failed Reset keeps the old size: at 800x600, a refused request for 1024x768 is added to
    // resets while GetDesc still reports 800x600.
    if (SUCCEEDED(resetResult)) {
      backBuffer.desc.Width = params->BackBufferWidth;
      backBuffer.desc.Height = params->BackBufferHeight;
    }
    return resetResult;
  }
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override {
    // Only unbinding is noted, by stage number; setting a real texture leaves no trace.
    if (!texture) texturesCleared.push_back(stage);
    return D3D_OK;
  }
  HRESULT BeginScene() override {
    ++scenes;
    return D3D_OK;
  }
  HRESULT EndScene() override { return D3D_OK; }
  HRESULT Present(const RECT*, const RECT*, HWND, const RGNDATA*) override {
    ++presents;
    return D3D_OK;
  }
};

struct FakeAdapter {
  std::string description = "Fake Renderer";
  D3DDISPLAYMODE desktop{1280, 1024, 60, D3DFMT_X8R8G8B8};
  // Empty by default, so an adapter offers no modes until the test adds some.
  std::vector<D3DDISPLAYMODE> modes;
  bool hasHal = true;
  bool hasRef = false;
  // By default the HAL has hardware transform and lighting but no pure device, while the reference
  // type has both, which lets a test tell the two apart by their capabilities.
  D3DCAPS8 halCaps = MakeCaps(D3DDEVCAPS_HWTRANSFORMANDLIGHT, kVertexShader11);
  D3DCAPS8 refCaps = MakeCaps(D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE,
                              kVertexShader11);
  std::vector<D3DFORMAT> halFormats{D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                    D3DFMT_X1R5G5B5};
  // Copied once, when the adapter is built, so halFormats must be declared above it. Later changes
  // to halFormats do not carry over.
  std::vector<D3DFORMAT> refFormats = halFormats;
  std::vector<D3DFORMAT> depthFormats{D3DFMT_D16, D3DFMT_D24S8};
};

struct CreateDeviceCall {
  UINT adapter;
  D3DDEVTYPE type;
  HWND focus;
  DWORD behavior;
  D3DPRESENT_PARAMETERS params;
};

class FakeDirect3D final : public IDirect3D8 {
 public:
  std::vector<FakeAdapter> adapters{FakeAdapter{}};
  HRESULT halCreateResult = D3D_OK;
  HRESULT refCreateResult = D3D_OK;
  HRESULT fullScreenCreateResult = D3D_OK;  // for creations that are not windowed
  FakeDevice device;
  std::vector<CreateDeviceCall> creations;
  ULONG references = 1;

  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  HRESULT RegisterSoftwareDevice(void*) override { return D3DERR_INVALIDCALL; }
  UINT GetAdapterCount() override { return static_cast<UINT>(adapters.size()); }
  HRESULT GetAdapterIdentifier(UINT a, DWORD, D3DADAPTER_IDENTIFIER8* out) override {
    *out = D3DADAPTER_IDENTIFIER8{};
    // The structure was zeroed just before and the last byte is left alone, so even a description
    // that is cut short ends in a null.
    std::strncpy(out->Description, adapters[a].description.c_str(), sizeof out->Description - 1);
    return D3D_OK;
  }
  UINT GetAdapterModeCount(UINT a) override { return static_cast<UINT>(adapters[a].modes.size()); }
  // Both indices go straight into the vectors: a must be below GetAdapterCount and m below
  // GetAdapterModeCount.
  HRESULT EnumAdapterModes(UINT a, UINT m, D3DDISPLAYMODE* out) override {
    *out = adapters[a].modes[m];
    return D3D_OK;
  }
  HRESULT GetAdapterDisplayMode(UINT a, D3DDISPLAYMODE* out) override {
    *out = adapters[a].desktop;
    return D3D_OK;
  }
  HRESULT CheckDeviceType(UINT a, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT backBuffer,
                          BOOL) override {
    // Display and back buffer must have the same format. X8R8G8B8 with A8R8G8B8 is refused even
    // though both are in the default list.
    if (!HasType(a, type) || display != backBuffer) return D3DERR_NOTAVAILABLE;
    const auto& formats = type == D3DDEVTYPE_HAL ? adapters[a].halFormats : adapters[a].refFormats;
    return Contains(formats, display) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  HRESULT CheckDeviceFormat(UINT a, D3DDEVTYPE type, D3DFORMAT, DWORD usage, D3DRESOURCETYPE,
                            D3DFORMAT format) override {
    // Answers for depth-stencil use alone; a query about textures or render targets is refused
    // whatever the format.
    if (!HasType(a, type) || usage != D3DUSAGE_DEPTHSTENCIL) return D3DERR_NOTAVAILABLE;
    return Contains(adapters[a].depthFormats, format) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  HRESULT CheckDeviceMultiSampleType(UINT, D3DDEVTYPE, D3DFORMAT, BOOL,
                                     D3DMULTISAMPLE_TYPE) override {
    return D3DERR_NOTAVAILABLE;
  }
  HRESULT CheckDepthStencilMatch(UINT a, D3DDEVTYPE type, D3DFORMAT, D3DFORMAT,
                                 D3DFORMAT depth) override {
    return HasType(a, type) && Contains(adapters[a].depthFormats, depth) ? D3D_OK
                                                                        : D3DERR_NOTAVAILABLE;
  }
  HRESULT GetDeviceCaps(UINT a, D3DDEVTYPE type, D3DCAPS8* out) override {
    if (!HasType(a, type)) return D3DERR_NOTAVAILABLE;
    *out = type == D3DDEVTYPE_HAL ? adapters[a].halCaps : adapters[a].refCaps;
    return D3D_OK;
  }
  HMONITOR GetAdapterMonitor(UINT) override { return nullptr; }
  HRESULT CreateDevice(UINT a, D3DDEVTYPE type, HWND focus, DWORD behavior,
                       D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** out) override {
    // Recorded ahead of the checks below, so failed attempts show up as well and a test can follow
    // a whole sequence of fallbacks.
    creations.push_back(CreateDeviceCall{a, type, focus, behavior, *params});
    const HRESULT result = type == D3DDEVTYPE_HAL ? halCreateResult : refCreateResult;
    if (FAILED(result)) return result;
    // Reached once the device type's own result has passed. With halCreateResult at D3D_OK and a
    // failing fullScreenCreateResult, a windowed HAL creation succeeds and a full-screen one
    // fails.
    if (!params->Windowed && FAILED(fullScreenCreateResult)) return fullScreenCreateResult;
    device.caps = type == D3DDEVTYPE_HAL ? adapters[a].halCaps : adapters[a].refCaps;
    device.backBuffer.desc.Width = params->BackBufferWidth;
    device.backBuffer.desc.Height = params->BackBufferHeight;
    device.backBuffer.desc.Format = params->BackBufferFormat;
    // This is the caller's reference. Each creation hands out the same object, so a second one
    // raises the same count and overwrites the capabilities and back buffer description.
    device.AddRef();
    *out = &device;
    return D3D_OK;
  }

 private:
  bool HasType(UINT a, D3DDEVTYPE type) const {
    // Any type other than HAL is treated as the reference device.
    return type == D3DDEVTYPE_HAL ? adapters[a].hasHal : adapters[a].hasRef;
  }
  static bool Contains(const std::vector<D3DFORMAT>& formats, D3DFORMAT format) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
  }
};
