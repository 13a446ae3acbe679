// CD3DHandler: the application window and the Direct3D 8 device. Create
// enumerates every adapter, device type and display mode, keeps the usable
// combinations, and opens the window and the device in the asked mode: full
// screen at once, or in a window. Failures are reported in message boxes.
#pragma once

#include <windows.h>
#include <d3d8.h>

#include "graphics/D3DHandlerErrors.h"

// Capacities of the enumeration tables; anything reported beyond them is skipped.
constexpr UINT kMaxAdapters = 10;
constexpr UINT kMaxDevicesPerAdapter = 5;
constexpr UINT kMaxModesPerDevice = 150;
constexpr UINT kMaxAdapterModes = 100;
constexpr UINT kMaxAdapterFormats = 20;
constexpr UINT kDeviceTextSize = 90;

// One usable display mode of a device.
struct ModeEntry {
  UINT width;
  UINT height;
  D3DFORMAT format;
  DWORD behaviorFlags;            // D3DCREATE_* vertex processing accepted for the format
  D3DFORMAT depthStencilFormat;   // 0 when no depth buffer is used
};

// One device type on one adapter.
struct DeviceEntry {
  D3DDEVTYPE deviceType;
  D3DCAPS8 caps;
  const char* typeName;   // "HAL" or "REF"
  bool canDoWindowed;     // renders into a window in the desktop format
  UINT numModes;
  ModeEntry modes[kMaxModesPerDevice];
  UINT currentMode;       // the mode used in full screen
  bool windowed;
  D3DMULTISAMPLE_TYPE multiSampleType;
};

// One adapter with at least one usable device.
struct AdapterEntry {
  UINT ordinal;   // the adapter's index for IDirect3D8 calls
  D3DADAPTER_IDENTIFIER8 identifier;
  D3DDISPLAYMODE desktopMode;
  UINT numDevices;
  DeviceEntry devices[kMaxDevicesPerAdapter];
  UINT currentDevice;
};

class CD3DHandler final {
 public:
  CD3DHandler();
  ~CD3DHandler();
  CD3DHandler(const CD3DHandler&) = delete;
  CD3DHandler& operator=(const CD3DHandler&) = delete;

  // The whole start-up. 0 on success; on failure the fatal message has been
  // shown and the code is returned.
  HRESULT Create(HINSTANCE instance, WNDPROC windowProc, UINT width, UINT height,
                 bool fullScreen);
  // Once per presented frame: refreshes fps about once a second.
  void CountFrame();
  float* GetFps() { return &fps; }
  char* GetDeviceText() { return deviceText; }

  // Shows the text of `code` in a message box of the given kind; returns code.
  HRESULT ShowError(HRESULT code, int kind);

  // Hooks, in this slot order; only the first two do anything here.
  virtual HRESULT ApplyWindowStyle();
  virtual HRESULT AcceptDevice(D3DCAPS8* caps, DWORD behavior, D3DFORMAT format);
  virtual HRESULT OnInitOnce() { return S_OK; }
  virtual HRESULT OnDeviceCreated() { return S_OK; }
  virtual HRESULT OnDeviceReset() { return S_OK; }
  virtual HRESULT ReservedHookA() { return S_OK; }
  virtual HRESULT ReservedHookB() { return S_OK; }
  virtual HRESULT OnDeviceLost() { return S_OK; }
  virtual HRESULT OnDeviceDestroyed() { return S_OK; }
  virtual HRESULT OnShutdown() { return S_OK; }

  AdapterEntry adapters[kMaxAdapters]{};
  UINT numAdapters = 0;
  UINT currentAdapter = 0;
  bool windowed = true;
  bool active = false;
  bool ready = false;
  D3DPRESENT_PARAMETERS presentParams{};
  HWND window = nullptr;
  HWND focusWindow = nullptr;
  IDirect3D8* direct3D = nullptr;
  IDirect3DDevice8* device = nullptr;
  D3DCAPS8 deviceCaps{};
  D3DSURFACE_DESC backBufferDesc{};
  DWORD createFlags = 0;
  DWORD windowStyle = 0;
  RECT windowBounds{};
  RECT clientRect{};
  char deviceText[kDeviceTextSize]{};
  const char* title = "Quelmara 2oo2";
  bool useDepthBuffer = true;
  UINT minDepthBits = 24;
  UINT minStencilBits = 8;
  UINT creationWidth = 800;
  UINT creationHeight = 600;
  HINSTANCE instance = nullptr;
  float fps = 0.0f;
  bool allowPureDevice = true;
  bool allowHardwareVertexProcessing = true;
  HWND parentWindow = nullptr;

  // Where Create gets its IDirect3D8 from; a test points it at a made-up one.
  IDirect3D8* (*createDirect3D)(UINT sdkVersion) = Direct3DCreate8;

 private:
  HRESULT CreateAppWindow(WNDPROC windowProc, bool fullScreen);
  HRESULT Enumerate();
  void EnumerateAdapter(UINT ordinal);
  void EnumerateDevice(AdapterEntry& adapter, D3DDEVTYPE type, const char* typeName,
                       const D3DDISPLAYMODE* modes, UINT numModes, const D3DFORMAT* formats,
                       UINT numFormats);
  bool ChooseBehavior(D3DCAPS8& caps, D3DFORMAT format, DWORD& behavior);
  bool FindDepthStencilFormat(UINT ordinal, D3DDEVTYPE type, D3DFORMAT format,
                              D3DFORMAT& depthFormat);
  HRESULT ChooseInitialDevice();
  HRESULT OpenDevice();
  HRESULT FinishOpening();
  HRESULT RetryWithReferenceDevice(HRESULT failure);
  void FillPresentSize(const AdapterEntry& adapter, const DeviceEntry& deviceEntry);
  void BuildDeviceText();
  HRESULT OpenInAWindow();

  AdapterEntry& CurrentAdapter() { return adapters[currentAdapter]; }
  DeviceEntry& CurrentDevice() { return CurrentAdapter().devices[CurrentAdapter().currentDevice]; }
  ModeEntry& CurrentMode() { return CurrentDevice().modes[CurrentDevice().currentMode]; }

  // Notes about the HAL during enumeration, for the reference-device warning.
  bool halExists_ = false;
  bool halIsWindowedCompatible_ = false;
  bool halIsDesktopCompatible_ = false;
  bool halIsSampleCompatible_ = false;
};
