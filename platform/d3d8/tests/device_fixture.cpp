#include "device_fixture.h"

#include <cstdlib>
#include <cstring>

namespace d3d8test {
namespace {

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HWND CreateTestWindow(int width, int height) {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = TestWindowProc;
    windowClass.lpszClassName = "d3d8 test";
    return RegisterClassA(&windowClass) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowExA(0, "d3d8 test", "d3d8 test", WS_VISIBLE, 0, 0, width, height, nullptr, nullptr, nullptr,
                         nullptr);
}

int MaxChannelDifference(std::uint32_t a, std::uint32_t b, bool withAlpha) {
  int worst = 0;
  for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8) {
    worst = std::max(worst, std::abs(Channel(a, shift) - Channel(b, shift)));
  }
  return worst;
}

void DeviceTest::SetUp() {
  window_ = CreateTestWindow(kWidth, kHeight);
  ASSERT_NE(window_, nullptr);
  d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d_, nullptr);
  D3DPRESENT_PARAMETERS params{};
  params.BackBufferWidth = kWidth;
  params.BackBufferHeight = kHeight;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.BackBufferCount = 1;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = window_;
  params.Windowed = TRUE;
  params.EnableAutoDepthStencil = TRUE;
  params.AutoDepthStencilFormat = D3DFMT_D24S8;
  ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                               &params, &device_),
            D3D_OK);
  // Plain colour by default: no lighting, no culling, no depth.
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
}

void DeviceTest::TearDown() {
  if (device_) {
    EXPECT_EQ(device_->Release(), 0u);
  }
  if (d3d_) d3d_->Release();
  if (window_) DestroyWindow(window_);
}

std::vector<std::uint32_t> DeviceTest::Read(IDirect3DSurface8* surface) {
  D3DSURFACE_DESC desc{};
  surface->GetDesc(&desc);
  std::vector<std::uint32_t> pixels(desc.Width * desc.Height);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  if (!locked.pBits) return pixels;
  for (UINT y = 0; y < desc.Height; ++y) {
    std::memcpy(&pixels[y * desc.Width], static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, desc.Width * 4);
  }
  surface->UnlockRect();
  return pixels;
}

std::vector<std::uint32_t> DeviceTest::ReadBackBuffer() {
  IDirect3DSurface8* back = nullptr;
  EXPECT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  std::vector<std::uint32_t> pixels = Read(back);
  back->Release();
  return pixels;
}

void DeviceTest::DrawScreenQuad(float x0, float y0, float x1, float y1, D3DCOLOR colour, float z) {
  const ScreenVertex quad[4] = {{x0, y0, z, 1.0f, colour, 0.0f, 0.0f},
                                {x1, y0, z, 1.0f, colour, 1.0f, 0.0f},
                                {x0, y1, z, 1.0f, colour, 0.0f, 1.0f},
                                {x1, y1, z, 1.0f, colour, 1.0f, 1.0f}};
  ASSERT_EQ(device_->SetVertexShader(kScreenFvf), D3D_OK);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), D3D_OK);
}

IDirect3DTexture8* DeviceTest::MakeTexture(UINT width, UINT height, const std::vector<std::uint32_t>& argb) {
  IDirect3DTexture8* texture = nullptr;
  EXPECT_EQ(device_->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  if (!texture) return nullptr;
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (UINT y = 0; y < height; ++y) {
    std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, &argb[y * width], width * 4);
  }
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  return texture;
}

}  // namespace d3d8test
