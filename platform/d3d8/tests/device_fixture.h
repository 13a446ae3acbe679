// The test kit's device on a window, with helpers to draw screen-space quads
// and read pixels back (needs a display: Xvfb); and the same fixture on the
// null backend for tests of what the facade checks and records.
#pragma once

#include <d3d8.h>
#include <gtest/gtest.h>
#include <windows.h>

#include "testkit/TestDevice.h"

#include <cstdint>
#include <vector>

namespace d3d8test {

// Pretransformed vertex with one texture coordinate set.
struct ScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR diffuse;
  float u, v;
};
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Device on a new window; fails the test when either cannot be had.
class DeviceTest : public testing::Test {
 protected:
  static constexpr UINT kWidth = 64, kHeight = 48;

  virtual testkit::TestDevice Open() { return testkit::OpenTestDevice(kWidth, kHeight); }
  void SetUp() override;
  void TearDown() override;

  // ARGB pixels of a colour surface, row by row from the top.
  std::vector<std::uint32_t> Read(IDirect3DSurface8* surface);
  std::vector<std::uint32_t> ReadBackBuffer();
  std::uint32_t Pixel(const std::vector<std::uint32_t>& pixels, UINT x, UINT y, UINT width = kWidth) const {
    return pixels[y * width + x];
  }
  // A quad covering x0..x1, y0..y1 in screen space with texture coordinates 0..1.
  void DrawScreenQuad(float x0, float y0, float x1, float y1, D3DCOLOR colour, float z = 0.5f);
  // A width x height A8R8G8B8 texture filled from argb (row by row from the top).
  IDirect3DTexture8* MakeTexture(UINT width, UINT height, const std::vector<std::uint32_t>& argb);

  testkit::TestDevice opened_;
  HWND window_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
};

// The device on the null backend: no window, no display, nothing drawn.
class NullDeviceTest : public DeviceTest {
 protected:
  testkit::TestDevice Open() override { return testkit::OpenNullDevice(kWidth, kHeight); }
};

// Channel of an ARGB value; distance of two values in levels, per channel.
inline int Channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xff); }
int MaxChannelDifference(std::uint32_t a, std::uint32_t b, bool withAlpha = false);

}  // namespace d3d8test
