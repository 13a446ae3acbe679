// The device manager's life: construction, Create, and closing.
#include "graphics/D3DHandler.h"

namespace {

constexpr const char* kWindowClassName = "D3D Window";
constexpr DWORD kChildWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr DWORD kAppWindowStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                  WS_MINIMIZEBOX;
constexpr DWORD kFullScreenWindowStyle = WS_POPUP | WS_SYSMENU | WS_VISIBLE;
static_assert(kChildWindowStyle == 0x54000000u);
static_assert(kAppWindowStyle == 0x10CE0000u);
static_assert(kFullScreenWindowStyle == 0x90080000u);

constexpr DWORD kTextureStages = 8;

}  // namespace

CD3DHandler::CD3DHandler() = default;

CD3DHandler::~CD3DHandler() {
  active = false;
  ready = false;
  if (device) {
    for (DWORD stage = 0; stage < kTextureStages; ++stage) device->SetTexture(stage, nullptr);
    OnDeviceLost();
    OnDeviceDestroyed();
    device->Release();
    device = nullptr;
  }
  if (direct3D) {
    direct3D->Release();
    direct3D = nullptr;
  }
  OnShutdown();
}

HRESULT CD3DHandler::Create(HINSTANCE moduleInstance, WNDPROC windowProc, UINT width, UINT height,
                            bool fullScreen) {
  creationWidth = width;
  creationHeight = height;
  windowed = !fullScreen;
  instance = moduleInstance;

  direct3D = createDirect3D(D3D_SDK_VERSION);
  if (!direct3D) return ShowError(D3DHANDLER_ERR_NODIRECT3D, D3DHANDLER_MSG_FATAL);

  const auto failWith = [&](HRESULT code) {
    direct3D->Release();
    direct3D = nullptr;
    return ShowError(code, D3DHANDLER_MSG_FATAL);
  };
  HRESULT hr = Enumerate();
  if (FAILED(hr)) return failWith(hr);
  if (!window && FAILED(hr = CreateAppWindow(windowProc, fullScreen))) return failWith(hr);

  if (!focusWindow) focusWindow = window;
  // The style to come back to in a window, whichever the window starts with.
  windowStyle = parentWindow ? kChildWindowStyle : kAppWindowStyle;
  GetWindowRect(window, &windowBounds);
  GetClientRect(window, &clientRect);

  if (FAILED(hr = OnInitOnce())) return failWith(hr);
  // Full screen opens as such: a windowed device switched over afterwards
  // would cost a reset and show the window in a frame first.
  if (fullScreen) windowed = CurrentDevice().windowed = false;
  hr = OpenDevice();
  if (FAILED(hr) && fullScreen) hr = OpenInAWindow();
  if (FAILED(hr)) return failWith(hr);

  ready = true;
  return S_OK;
}

// A device that would not open full screen carries on in a window: the
// current device if it renders windowed, else the first that does.
HRESULT CD3DHandler::OpenInAWindow() {
  if (!CurrentDevice().canDoWindowed) {
    bool found = false;
    for (UINT a = 0; a < numAdapters && !found; ++a) {
      for (UINT d = 0; d < adapters[a].numDevices && !found; ++d) {
        if (!adapters[a].devices[d].canDoWindowed) continue;
        currentAdapter = a;
        adapters[a].currentDevice = d;
        found = true;
      }
    }
    if (!found) return E_FAIL;
  }
  windowed = CurrentDevice().windowed = true;
  return OpenDevice();
}

HRESULT CD3DHandler::CreateAppWindow(WNDPROC windowProc, bool fullScreen) {
  const WNDCLASSA windowClass{0,       windowProc, 0,       0, instance,
                              nullptr, nullptr,    static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
                              nullptr, kWindowClassName};
  // A second handler in the same process finds the class already there.
  RegisterClassA(&windowClass);
  const DWORD style = parentWindow ? kChildWindowStyle : fullScreen ? kFullScreenWindowStyle : kAppWindowStyle;
  window = CreateWindowExA(0, kWindowClassName, title, style, CW_USEDEFAULT, CW_USEDEFAULT,
                           static_cast<int>(creationWidth), static_cast<int>(creationHeight),
                           parentWindow, nullptr, instance, nullptr);
  return window ? S_OK : E_FAIL;
}

HRESULT CD3DHandler::ApplyWindowStyle() {
  const DWORD style = windowed ? windowStyle : kFullScreenWindowStyle;
  SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(style));
  return S_OK;
}
