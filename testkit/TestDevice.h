// Devices for tests, opened one way so that every test gets the same set-up:
// a window, the Direct3D object and a windowed device on it (OpenGL; llvmpipe
// under Xvfb), or the same device on the null backend (no window, no
// display: every call checked and recorded, nothing drawn); and pixels read
// back from a device's surfaces.
#pragma once

#include <d3d8.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

struct TestDeviceOptions {
  D3DFORMAT backBufferFormat = D3DFMT_X8R8G8B8;
  bool depth = true;     // a D24S8 automatic depth-stencil surface
  bool visible = true;   // WS_VISIBLE; tools rendering off-screen ask for a hidden window
};

// What a windowed device of this size on `window` is created with.
D3DPRESENT_PARAMETERS WindowedParameters(HWND window, UINT width, UINT height,
                                         const TestDeviceOptions& options = {});

// Owns what it holds and releases it in reverse order: device, Direct3D
// object, window. A test that wants to release one itself takes it out
// (ReleaseDevice).
struct TestDevice {
  TestDevice() = default;
  ~TestDevice();
  TestDevice(TestDevice&& other) noexcept;
  TestDevice& operator=(TestDevice&& other) noexcept;

  explicit operator bool() const { return device != nullptr; }
  // Releases the device now and gives the count its Release returned: 0
  // once every reference a test took is back (also 0 when none was held).
  ULONG ReleaseDevice();

  HWND window = nullptr;
  IDirect3D8* direct3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  std::string error;  // why there is no device
};

HWND CreateTestWindow(UINT width, UINT height, bool visible = true);

// A window of width x height with a windowed device of that size on it; on
// failure `device` is null and `error` says which step failed.
TestDevice OpenTestDevice(UINT width, UINT height, const TestDeviceOptions& options = {});

// A device of width x height on the null backend; `window` stays null.
TestDevice OpenNullDevice(UINT width, UINT height, const TestDeviceOptions& options = {});

// A colour surface's pixels as 32-bit values (A8R8G8B8 / X8R8G8B8 bytes as
// stored), rows top-down; empty when it cannot be locked.
std::vector<std::uint32_t> ReadSurface(IDirect3DSurface8* surface);
std::vector<std::uint32_t> ReadBackBuffer(IDirect3DDevice8* device);

}  // namespace testkit
