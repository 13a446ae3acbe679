/*
 * Opens the device for each test, offers drawing and read-back helpers, and checks at the end that
 * no reference is left. SetUp goes through the virtual Open, so the null backend fixture shares
 * all of this code. The window_ and device_ members are plain copies of what opened_ holds, and
 * the device is released through opened_.
 */
#include "device_fixture.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace d3d8test {

// Returns the largest difference of the compared channels, not their sum: 0xFF102030 against
// 0x00102236 gives 6 from the lowest byte, or 255 when alpha counts too.
int MaxChannelDifference(std::uint32_t a, std::uint32_t b, bool withAlpha) {
  int worst = 0;
  for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8) {
    worst = std::max(worst, std::abs(Channel(a, shift) - Channel(b, shift)));
  }
  return worst;
}

void DeviceTest::SetUp() {
  opened_ = Open();
  // A fatal failure here makes googletest skip the test body, so tests may use device_ unchecked.
  ASSERT_TRUE(opened_) << opened_.error;
  window_ = opened_.window;
  device_ = opened_.device;
  // Plain colour by default: no lighting, no culling, no depth.
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
}

void DeviceTest::TearDown() {
  // Every reference the test took is back: the device goes with the last one.
  EXPECT_EQ(opened_.ReleaseDevice(), 0u);
}

std::vector<std::uint32_t> DeviceTest::Read(IDirect3DSurface8* surface) {
  std::vector<std::uint32_t> pixels = testkit::ReadSurface(surface);
  D3DSURFACE_DESC desc{};
  surface->GetDesc(&desc);
  EXPECT_EQ(pixels.size(), std::size_t{desc.Width} * desc.Height) << "the surface could not be read";
  // After a failed read the vector is padded with zeros, so that Pixel cannot index past its end.
  pixels.resize(std::size_t{desc.Width} * desc.Height);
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
  // Corners go top left, top right, bottom left, bottom right, the order in which a strip of two
  // triangles covers the rectangle.
  const ScreenVertex quad[4] = {{x0, y0, z, 1.0f, colour, 0.0f, 0.0f},
                                {x1, y0, z, 1.0f, colour, 1.0f, 0.0f},
                                {x0, y1, z, 1.0f, colour, 0.0f, 1.0f},
                                {x1, y1, z, 1.0f, colour, 1.0f, 1.0f}};
  ASSERT_EQ(device_->SetVertexShader(kScreenFvf), D3D_OK);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), D3D_OK);
}

// The caller owns the returned reference and must release it before TearDown. argb must hold at
// least width * height values.
IDirect3DTexture8* DeviceTest::MakeTexture(UINT width, UINT height, const std::vector<std::uint32_t>& argb) {
  IDirect3DTexture8* texture = nullptr;
  EXPECT_EQ(device_->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  if (!texture) return nullptr;
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (UINT y = 0; y < height; ++y) {
    // Rows are copied one at a time because the pitch may be larger than width * 4.
    std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, &argb[y * width], width * 4);
  }
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  return texture;
}

}  // namespace d3d8test
