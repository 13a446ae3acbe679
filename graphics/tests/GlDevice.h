// A real device for tests that read pixels back: the test kit's device on a
// hidden window of the given size (OpenGL; llvmpipe under Xvfb), with a
// D24S8 depth surface.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include <d3d8.h>

#include "testkit/TestDevice.h"

class GlDevice {
 public:
  GlDevice(UINT width, UINT height)
      : opened_(testkit::OpenTestDevice(width, height, Hidden())), width_(width), height_(height) {
    device = opened_.device;
  }

  // The back buffer as 0x00RRGGBB pixels, rows top-down; empty on failure.
  std::vector<DWORD> ReadBack() const {
    std::vector<DWORD> pixels = testkit::ReadBackBuffer(device);
    for (DWORD& p : pixels) p &= 0x00FFFFFF;
    return pixels;
  }

  UINT Width() const { return width_; }
  UINT Height() const { return height_; }

  IDirect3DDevice8* device = nullptr;

 private:
  static testkit::TestDeviceOptions Hidden() {
    testkit::TestDeviceOptions options;
    options.visible = false;
    return options;
  }

  testkit::TestDevice opened_;
  UINT width_, height_;
};

// Tests that need the device stop at once, with the reason, when there is none.
#define REQUIRE_DEVICE(gl) ASSERT_NE((gl).device, nullptr) << "no Direct3D device (is DISPLAY set?)"
