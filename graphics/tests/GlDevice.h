// A real device for tests that read pixels back: a window of the given size
// and a windowed Direct3D device on it (OpenGL; llvmpipe under Xvfb), with a
// lockable back buffer and a D24S8 depth surface.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <d3d8.h>
#include <windows.h>

class GlDevice {
 public:
  GlDevice(UINT width, UINT height) : width_(width), height_(height) {
    static const ATOM registered = [] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = DefWindowProcA;
      windowClass.lpszClassName = "ZekGraphicsTest";
      return RegisterClassA(&windowClass);
    }();
    if (!registered) return;
    window_ = CreateWindowExA(0, "ZekGraphicsTest", "graphics test", WS_POPUP, 0, 0,
                              static_cast<int>(width), static_cast<int>(height), nullptr, nullptr,
                              nullptr, nullptr);
    direct3D_ = Direct3DCreate8(D3D_SDK_VERSION);
    if (!window_ || !direct3D_) return;
    D3DDISPLAYMODE desktop{};
    direct3D_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop);
    D3DPRESENT_PARAMETERS present{};
    present.BackBufferWidth = width;
    present.BackBufferHeight = height;
    present.BackBufferFormat = desktop.Format;
    present.BackBufferCount = 1;
    present.SwapEffect = D3DSWAPEFFECT_DISCARD;
    present.hDeviceWindow = window_;
    present.Windowed = TRUE;
    present.EnableAutoDepthStencil = TRUE;
    present.AutoDepthStencilFormat = D3DFMT_D24S8;
    present.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    if (FAILED(direct3D_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_,
                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING, &present, &device)))
      device = nullptr;
  }
  ~GlDevice() {
    if (device) device->Release();
    if (direct3D_) direct3D_->Release();
    if (window_) DestroyWindow(window_);
  }
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  // The back buffer as 0x00RRGGBB pixels, rows top-down; empty on failure.
  std::vector<DWORD> ReadBack() const {
    std::vector<DWORD> pixels;
    IDirect3DSurface8* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back))) return pixels;
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
      pixels.resize(static_cast<size_t>(width_) * height_);
      for (UINT y = 0; y < height_; ++y)
        std::memcpy(&pixels[y * width_], static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch,
                    width_ * sizeof(DWORD));
      for (DWORD& p : pixels) p &= 0x00FFFFFF;
      back->UnlockRect();
    }
    back->Release();
    return pixels;
  }

  UINT Width() const { return width_; }
  UINT Height() const { return height_; }

  IDirect3DDevice8* device = nullptr;

 private:
  UINT width_, height_;
  HWND window_ = nullptr;
  IDirect3D8* direct3D_ = nullptr;
};

// Tests that need the device stop at once, with the reason, when there is none.
#define REQUIRE_DEVICE(gl) ASSERT_NE((gl).device, nullptr) << "no Direct3D device (is DISPLAY set?)"
