// Opening and re-opening the device, and its one-line description.
#include <cstdio>

#include "graphics/D3DHandler.h"
#include "sdk/ComPtr.h"

namespace {

const char* VertexProcessingSuffix(DWORD behavior, bool hal) {
  if (behavior & D3DCREATE_HARDWARE_VERTEXPROCESSING) {
    // The pure flag is looked at only here because Direct3D accepts it only together with hardware
    // vertex processing.
    if (behavior & D3DCREATE_PUREDEVICE) return hal ? " (pure hw vp)" : " (simulated pure hw vp)";
    return hal ? " (hw vp)" : " (simulated hw vp)";
  }
  if (behavior & D3DCREATE_MIXED_VERTEXPROCESSING) {
    return hal ? " (mixed vp)" : " (simulated mixed vp)";
  }
  if (behavior & D3DCREATE_SOFTWARE_VERTEXPROCESSING) return " (sw vp)";
  return "";
}

const char* DeviceTypeName(D3DDEVTYPE type) {
  switch (type) {
    case D3DDEVTYPE_HAL: return "HAL";
    case D3DDEVTYPE_REF: return "REF";
    case D3DDEVTYPE_SW: return "SW";
    default: return "";
  }
}

HRESULT ReadBackBufferDesc(IDirect3DDevice8* device, D3DSURFACE_DESC& desc) {
  // GetBackBuffer adds a reference, which the ComPtr drops on return; one left held would make a
  // later device reset fail.
  ComPtr<IDirect3DSurface8> backBuffer;
  const HRESULT hr = device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, backBuffer.Receive());
  if (FAILED(hr)) return hr;
  return backBuffer->GetDesc(&desc);
}

}  // namespace

void CD3DHandler::FillPresentSize(const AdapterEntry& adapter, const DeviceEntry& deviceEntry) {
  // This tests the handler's own flag, while OpenDevice fills Windowed from the device entry.
  // Whoever changes one must change the other, or the size and format would belong to the wrong
  // mode.
  if (windowed) {
    presentParams.BackBufferWidth = static_cast<UINT>(clientRect.right - clientRect.left);
    presentParams.BackBufferHeight = static_cast<UINT>(clientRect.bottom - clientRect.top);
    presentParams.BackBufferFormat = adapter.desktopMode.Format;
  } else {
    const ModeEntry& mode = deviceEntry.modes[deviceEntry.currentMode];
    presentParams.BackBufferWidth = mode.width;
    presentParams.BackBufferHeight = mode.height;
    presentParams.BackBufferFormat = mode.format;
    presentParams.FullScreen_RefreshRateInHz = 0;
    presentParams.FullScreen_PresentationInterval = 0;
  }
}

// Opens the current adapter, device and mode. It can run again after a failed attempt, with a
// different selection or windowed flag, so it rebuilds everything from the tables.
HRESULT CD3DHandler::OpenDevice() {
  const AdapterEntry& adapter = CurrentAdapter();
  const DeviceEntry& deviceEntry = CurrentDevice();
  const ModeEntry& mode = CurrentMode();
  HRESULT hr = ApplyWindowStyle();
  if (FAILED(hr)) return hr;

  // Starting from zero clears what an earlier attempt left; the full-screen refresh rate and
  // interval must be 0 in a window, and FillPresentSize does not set them there.
  presentParams = D3DPRESENT_PARAMETERS{};
  presentParams.Windowed = deviceEntry.windowed ? TRUE : FALSE;
  presentParams.BackBufferCount = 2;
  presentParams.MultiSampleType = D3DMULTISAMPLE_NONE;
  presentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
  presentParams.EnableAutoDepthStencil = useDepthBuffer ? TRUE : FALSE;
  presentParams.AutoDepthStencilFormat = mode.depthStencilFormat;
  presentParams.hDeviceWindow = window;
  FillPresentSize(adapter, deviceEntry);

  hr = direct3D->CreateDevice(adapter.ordinal, deviceEntry.deviceType, focusWindow,
                              mode.behaviorFlags | D3DCREATE_MULTITHREADED, &presentParams,
                              &device);
  if (SUCCEEDED(hr)) {
    hr = FinishOpening();
    if (SUCCEEDED(hr)) return S_OK;
  }
  // FinishOpening has already released a device it rejected; this also covers a failed
  // CreateDevice.
  device = nullptr;
  // Full screen that fails tries a window before the reference device.
  if (deviceEntry.deviceType != D3DDEVTYPE_HAL || !windowed) return hr;
  // Happens at most once: the retry calls OpenDevice with a reference device, whose failure
  // returns at the check above.
  return RetryWithReferenceDevice(hr);
}

HRESULT CD3DHandler::FinishOpening() {
  if (windowed) {
    // Puts the window back at the bounds Create recorded and out of the topmost group, which
    // matters after a full-screen attempt.
    SetWindowPos(window, HWND_NOTOPMOST, windowBounds.left, windowBounds.top,
                 windowBounds.right - windowBounds.left, windowBounds.bottom - windowBounds.top,
                 SWP_SHOWWINDOW);
  }
  device->GetDeviceCaps(&deviceCaps);
  // Has to precede BuildDeviceText, which reads createFlags. The multithreaded flag added in
  // OpenDevice is not kept here.
  createFlags = CurrentMode().behaviorFlags;
  BuildDeviceText();
  ReadBackBufferDesc(device, backBufferDesc);

  HRESULT hr = OnDeviceCreated();
  if (SUCCEEDED(hr)) hr = OnDeviceReset();
  if (SUCCEEDED(hr)) {
    active = true;
    return S_OK;
  }
  // Undoes the hooks in reverse, while the device still exists, as the destructor does. It also
  // runs when OnDeviceCreated failed, so OnDeviceLost must cope without a preceding OnDeviceReset.
  OnDeviceLost();
  OnDeviceDestroyed();
  device->Release();
  device = nullptr;
  return hr;
}

// A HAL that would not open: warn, and try adapter 0's reference device.
HRESULT CD3DHandler::RetryWithReferenceDevice(HRESULT failure) {
  ShowError(failure, D3DHANDLER_MSG_SWITCH_TO_REF);
  currentAdapter = 0;
  AdapterEntry& first = adapters[0];
  for (UINT d = 0; d < first.numDevices; ++d) {
    if (first.devices[d].deviceType != D3DDEVTYPE_REF) continue;
    first.currentDevice = d;
    // Follows the chosen entry, so that FillPresentSize and the Windowed parameter agree on the
    // retry.
    windowed = first.devices[d].windowed;
    break;
  }
  // Without a reference device on adapter 0 the selection keeps its old type, and the first
  // failure's code is returned.
  if (first.devices[first.currentDevice].deviceType == D3DDEVTYPE_REF) return OpenDevice();
  return failure;
}

// A HAL gives a text such as "HAL (hw vp): " and the adapter's description; other types end after
// the suffix, as in "REF (simulated hw vp)".
void CD3DHandler::BuildDeviceText() {
  const DeviceEntry& deviceEntry = CurrentDevice();
  const bool hal = deviceEntry.deviceType == D3DDEVTYPE_HAL;
  // Cut to fit: a long adapter description loses its end, never overruns.
  std::snprintf(deviceText, sizeof deviceText, "%s%s%s%s", DeviceTypeName(deviceEntry.deviceType),
                VertexProcessingSuffix(createFlags, hal), hal ? ": " : "",
                hal ? CurrentAdapter().identifier.Description : "");
}
