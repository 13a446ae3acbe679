// The helpers with the real device (needs a display: Xvfb): a picture file
// through D3DXCreateTextureFromFileInMemoryEx, drawn with a vertex shader
// from D3DXAssembleShader and constants from the matrix helpers, read back
// from the back buffer.
#include <d3dx8.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "image_test_files.h"
#include "testkit/TestDevice.h"

namespace {

using zek::test::Bytes;
using zek::test::MakeTga;

constexpr UINT kWidth = 32, kHeight = 16;

class RealDevice : public testing::Test {
 protected:
  void SetUp() override {
    testkit::TestDeviceOptions options;
    options.depth = false;
    opened_ = testkit::OpenTestDevice(kWidth, kHeight, options);
    ASSERT_TRUE(opened_) << opened_.error;
    device_ = opened_.device;
  }
  // GoogleTest calls this even after a failed SetUp. A count above zero means that something still
  // holds the device, so a test must release its textures before it ends.
  void TearDown() override {
    EXPECT_EQ(opened_.ReleaseDevice(), 0u);
  }

  // A wrong size is reported without stopping the test, and the resize then keeps the caller's
  // indexing within bounds.
  std::vector<uint32_t> ReadBackBuffer() {
    std::vector<uint32_t> pixels = testkit::ReadBackBuffer(device_);
    EXPECT_EQ(pixels.size(), size_t{kWidth} * kHeight) << "the back buffer could not be read";
    pixels.resize(size_t{kWidth} * kHeight);
    return pixels;
  }

  testkit::TestDevice opened_;
  // Copied from opened_, which stays responsible for the release.
  IDirect3DDevice8* device_ = nullptr;
};

// Every pixel different; stored bottom row first, as TGA files usually are.
std::vector<uint32_t> Picture() {
  // Red is 8x and green 16y, so position alone makes the colours differ, and the largest values,
  // 248 and 240, still fit a byte. Pixel (31, 15) has blue (31 ^ 15) * 7 = 112, giving 0xFFF8F070.
  std::vector<uint32_t> argb(kWidth * kHeight);
  for (UINT y = 0; y < kHeight; ++y)
    for (UINT x = 0; x < kWidth; ++x) argb[y * kWidth + x] = 0xFF000000u | (x * 8) << 16 | (y * 16) << 8 | (x ^ y) * 7;
  return argb;
}

Bytes PictureTga() {
  const auto argb = Picture();
  Bytes pixels;
  // The test comes before the decrement, so y runs from 15 to 0 and the unsigned counter ends the
  // loop before its wrapped value is used. The shifts by 0, 8 and 16 store B, G, R.
  for (UINT y = kHeight; y-- > 0;)
    for (UINT x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) pixels.push_back(uint8_t(argb[y * kWidth + x] >> (8 * c)));
  return MakeTga(2, 24, 0x00, kWidth, kHeight, pixels);
}

TEST_F(RealDevice, AssembledShaderDrawsTheLoadedPictureExactly) {
  const Bytes file = PictureTga();
  IDirect3DTexture8* texture = nullptr;
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, file.data(), UINT(file.size()), D3DX_DEFAULT, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, &info, nullptr, &texture),
            D3D_OK);
  EXPECT_EQ(info.Width, kWidth);
  EXPECT_EQ(texture->GetLevelCount(), 6u);  // 32x16 down to 1x1

  // Position through four dp4 against the transposed matrix, texture
  // coordinate from v7, as the host's screen-space quad does it.
  const char* text =
      "vs.1.0\ndp4 oPos.x, v0, c0\ndp4 oPos.y, v0, c1\ndp4 oPos.z, v0, c2\ndp4 oPos.w, v0, c3\nmov oT0.xy, v7";
  LPD3DXBUFFER code = nullptr;
  ASSERT_EQ(D3DXAssembleShader(text, UINT(std::strlen(text)), 0, nullptr, &code, nullptr), S_OK);
  // Five floats per vertex, matching the rows of quad below. A FLOAT3 register gets w = 1, which
  // lets dp4 add the matrix's translation.
  const DWORD declaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(7, D3DVSDT_FLOAT2),
                               D3DVSD_END()};
  DWORD shader = 0;
  ASSERT_EQ(device_->CreateVertexShader(declaration, static_cast<const DWORD*>(code->GetBufferPointer()), &shader, 0),
            D3D_OK);
  code->Release();

  // The quad in a 2x2 square seen through an orthographic camera; texture
  // coordinates shifted by half a texel put texel centres on pixel centres.
  D3DXMATRIX view, projection, transposed;
  // The camera stands 5 units in front of the quad at z = 0, between the near plane at 1 and the
  // far plane at 10.
  const D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixOrthoLH(&projection, 2, 2, 1, 10);
  // D3DX multiplies row vectors, so view comes first. The transpose turns the columns of the
  // product into rows, and c0 to c3 then each yield one component of oPos.
  const D3DXMATRIX viewProjection = view * projection;
  D3DXMatrixTranspose(&transposed, &viewProjection);
  ASSERT_EQ(device_->SetVertexShaderConstant(0, &transposed, 4), D3D_OK);
  // Direct3D 8 puts pixel centres on whole screen coordinates. Pixel 0 lies on the quad's left
  // edge and reads u = 1/64, the centre of the first of 32 texels.
  const float du = 0.5f / kWidth, dv = 0.5f / kHeight;
  const float quad[4][5] = {{-1, 1, 0, du, dv}, {1, 1, 0, 1 + du, dv}, {-1, -1, 0, du, 1 + dv}, {1, -1, 0, 1 + du, 1 + dv}};

  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  // Without culling the winding of the strip does not matter.
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device_->SetTexture(0, texture);
  // The stage passes the texel through unchanged. With point sampling and no mipmapping the result
  // comes from single texels of level 0, so the comparison below can be exact.
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
  device_->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
  // The right and bottom corners have coordinates half a texel above 1; clamping stops these from
  // wrapping to the opposite edge.
  device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  device_->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  ASSERT_EQ(device_->SetVertexShader(shader), D3D_OK);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]), D3D_OK);
  device_->EndScene();

  const auto pixels = ReadBackBuffer();
  const auto expected = Picture();
  int wrong = 0;
  // Alpha is masked out, and mismatches are counted so that a bad draw gives one failure instead
  // of up to 512.
  for (UINT i = 0; i < kWidth * kHeight; ++i) wrong += (pixels[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF);
  EXPECT_EQ(wrong, 0) << "first pixel " << std::hex << pixels[0] << " expected " << expected[0];

  // The device holds a reference to a bound texture, so it is unbound before the release. Likewise
  // a fixed-function format replaces the shader before its handle is deleted.
  device_->SetTexture(0, nullptr);
  device_->SetVertexShader(D3DFVF_XYZ);
  device_->DeleteVertexShader(shader);
  texture->Release();
}

TEST_F(RealDevice, MipLevelsReadBackAsTheBoxAverages) {
  // 2x2 A8R8G8B8 with alpha: level 1 is the rounded mean.
  const Bytes file = MakeTga(2, 32, 0x28, 2, 2, {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x00, 0xFF,
                                                 0x00, 0x40, 0x10, 0x10, 0x10, 0x00});
  // The managed pool lets the test lock the levels; an ordinary default-pool texture cannot be
  // locked.
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, file.data(), UINT(file.size()), D3DX_DEFAULT, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
            D3D_OK);
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  ASSERT_EQ(texture->GetLevelCount(), 2u);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Just the two pixels of the top row are copied, since the pitch may be larger than 8 bytes.
  uint32_t top[2];
  std::memcpy(top, locked.pBits, 8);
  texture->UnlockRect(0);
  EXPECT_EQ(top[0], 0xFFFF0000u);
  EXPECT_EQ(top[1], 0x800000FFu);
  ASSERT_EQ(texture->LockRect(1, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // The sums do not divide evenly: alpha 447/4 = 111.75 becomes 0x70 and each colour 271/4 = 67.75
  // becomes 0x44. Truncation would give 0x6F434343.
  uint32_t mean;
  std::memcpy(&mean, locked.pBits, 4);
  texture->UnlockRect(1);
  // alpha (255+128+64+0)/4, red (255+0+0+16)/4, green (0+0+255+16)/4, blue (0+255+0+16)/4
  EXPECT_EQ(mean, 0x70444444u);
  texture->Release();
}

}  // namespace
