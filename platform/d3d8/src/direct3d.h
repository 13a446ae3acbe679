// The Direct3D object: adapters are SDL's displays, the one device type is
// HAL (an OpenGL 3.3 core context), and the capabilities come from what
// OpenGL reports. Without a display (for tests) there is one adapter of a
// fixed size and devices draw nothing (the null backend).
#pragma once

#include <d3d8.h>

#include <vector>

#include "backend_limits.h"

namespace zek::d3d8 {

class Direct3D8Impl final : public IDirect3D8 {
 public:
  static Direct3D8Impl* Create();  // null when there is no display
  static Direct3D8Impl* CreateWithoutDisplay();

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT RegisterSoftwareDevice(void*) override;
  UINT GetAdapterCount() override;
  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) override;
  UINT GetAdapterModeCount(UINT adapter) override;
  HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) override;
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT backBuffer,
                          BOOL windowed) override;
  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resource, D3DFORMAT format) override;
  HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, BOOL windowed,
                                     D3DMULTISAMPLE_TYPE samples) override;
  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT target,
                                 D3DFORMAT depth) override;
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override;
  HMONITOR GetAdapterMonitor(UINT adapter) override;
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD flags, D3DPRESENT_PARAMETERS* params,
                       IDirect3DDevice8** device) override;

  const BackendLimits& Limits();
  D3DCAPS8 Caps(UINT adapter);
  bool WithoutDisplay() const { return withoutDisplay_; }

 private:
  struct DesktopMode {
    int width, height, refreshRate;
  };

  explicit Direct3D8Impl(bool withoutDisplay);
  ~Direct3D8Impl();
  UINT AdapterCount() const;
  bool ValidAdapter(UINT adapter) const;
  bool Desktop(UINT adapter, DesktopMode& mode) const;
  std::vector<D3DDISPLAYMODE> Modes(UINT adapter) const;

  ULONG refs_ = 1;
  const bool withoutDisplay_;
  BackendLimits limits_;
};

// The capabilities this device offers (filled from OpenGL's limits).
D3DCAPS8 MakeCaps(UINT adapter, const BackendLimits& limits);
// The adapter's modes: the usual sizes that fit the display and the
// display's own, each in X8R8G8B8 and R5G6B5.
std::vector<D3DDISPLAYMODE> AdapterModes(int displayWidth, int displayHeight, int refreshRate);

}  // namespace zek::d3d8
