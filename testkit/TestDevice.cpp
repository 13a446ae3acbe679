/*
 * Opens Direct3D 8 devices for tests and copies surface pixels into vectors. Both open functions
 * fill a TestDevice step by step and pass it to one shared creation routine, so display and null
 * devices get parameters built the same way. A failed step leaves its reason in error, while
 * whatever was already made stays owned by the struct. Moves swap the raw pointers for null, so
 * one object releases each handle.
 */
#include "testkit/TestDevice.h"

#include <d3d8/null_device.h>

#include <cstring>
#include <utility>

namespace testkit {
namespace {

constexpr const char* kWindowClass = "zek test device";

// The static registers once per process, since registering the same class name again would fail;
// later calls get the stored result, a failure included.
bool RegisterWindowClass() {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassA(&windowClass) != 0;
  }();
  return registered;
}

// The device of t.direct3d on t.window, or in t.error why there is none.
void CreateDevice(TestDevice& t, UINT width, UINT height, const TestDeviceOptions& options) {
  if (!t.direct3d) {
    t.error = "no Direct3D object (is DISPLAY set?)";
    return;
  }
  D3DPRESENT_PARAMETERS params = WindowedParameters(t.window, width, height, options);
  if (FAILED(t.direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, t.window,
                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &t.device))) {
    t.device = nullptr;
    t.error = "CreateDevice failed";
  }
}

}  // namespace

D3DPRESENT_PARAMETERS WindowedParameters(HWND window, UINT width, UINT height, const TestDeviceOptions& options) {
  D3DPRESENT_PARAMETERS params{};
  params.BackBufferWidth = width;
  params.BackBufferHeight = height;
  params.BackBufferFormat = options.backBufferFormat;
  params.BackBufferCount = 1;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = window;
  params.Windowed = TRUE;
  params.EnableAutoDepthStencil = options.depth ? TRUE : FALSE;
  params.AutoDepthStencilFormat = options.depth ? D3DFMT_D24S8 : D3DFMT_UNKNOWN;
  // Direct3D 8 refuses to lock a back buffer created without this flag, and ReadBackBuffer depends
  // on that lock.
  params.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  return params;
}

TestDevice::~TestDevice() {
  if (device) device->Release();
  if (direct3d) direct3d->Release();
  if (window) DestroyWindow(window);
}

// The member is cleared before Release runs, so the destructor finds null and does not release a
// second time.
ULONG TestDevice::ReleaseDevice() { return device ? std::exchange(device, nullptr)->Release() : 0; }

TestDevice::TestDevice(TestDevice&& other) noexcept
    : window(std::exchange(other.window, nullptr)),
      direct3d(std::exchange(other.direct3d, nullptr)),
      device(std::exchange(other.device, nullptr)),
      error(std::move(other.error)) {}

TestDevice& TestDevice::operator=(TestDevice&& other) noexcept {
  if (this != &other) {
    // The old handles are released when this block ends, after the new ones are in place. Without
    // the self check, assigning an object to itself would destroy its own device.
    TestDevice old(std::move(*this));
    window = std::exchange(other.window, nullptr);
    direct3d = std::exchange(other.direct3d, nullptr);
    device = std::exchange(other.device, nullptr);
    error = std::move(other.error);
  }
  return *this;
}

HWND CreateTestWindow(UINT width, UINT height, bool visible) {
  if (!RegisterWindowClass()) return nullptr;
  return CreateWindowExA(0, kWindowClass, kWindowClass, visible ? WS_VISIBLE : 0, 0, 0, static_cast<int>(width),
                         static_cast<int>(height), nullptr, nullptr, nullptr, nullptr);
}

TestDevice OpenTestDevice(UINT width, UINT height, const TestDeviceOptions& options) {
  TestDevice t;
  t.window = CreateTestWindow(width, height, options.visible);
  if (!t.window) {
    t.error = "no window";
    return t;
  }
  t.direct3d = Direct3DCreate8(D3D_SDK_VERSION);
  CreateDevice(t, width, height, options);
  return t;
}

TestDevice OpenNullDevice(UINT width, UINT height, const TestDeviceOptions& options) {
  TestDevice t;
  t.direct3d = ZekDirect3DCreateWithoutDisplay(D3D_SDK_VERSION);
  CreateDevice(t, width, height, options);
  return t;
}

std::vector<std::uint32_t> ReadSurface(IDirect3DSurface8* surface) {
  D3DSURFACE_DESC desc{};
  if (!surface || FAILED(surface->GetDesc(&desc))) return {};
  D3DLOCKED_RECT locked{};
  if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY)) || !locked.pBits) return {};
  std::vector<std::uint32_t> pixels(std::size_t{desc.Width} * desc.Height);
  for (UINT y = 0; y < desc.Height; ++y) {
    // Rows are copied singly because Pitch may exceed a row's bytes: at width 3 and pitch 16, row
    // 1 is 12 bytes from byte 16 and lands at pixels[3]. Callers must pass a format of four bytes
    // a pixel.
    std::memcpy(&pixels[std::size_t{y} * desc.Width], static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch,
                desc.Width * 4);
  }
  surface->UnlockRect();
  return pixels;
}

std::vector<std::uint32_t> ReadBackBuffer(IDirect3DDevice8* device) {
  IDirect3DSurface8* back = nullptr;
  if (!device || FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back))) return {};
  std::vector<std::uint32_t> pixels = ReadSurface(back);
  // GetBackBuffer added a reference; keeping it would stop the count from ReleaseDevice reaching
  // 0.
  back->Release();
  return pixels;
}

}  // namespace testkit
