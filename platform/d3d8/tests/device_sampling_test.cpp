// Texture sampling and the texture stages: pixel centres, filters,
// addressing, texture factor, formats.
#include <cstring>

#include "device_fixture.h"

namespace d3d8test {
namespace {

// The tests draw pre-transformed quads whose corners fix which texture coordinate each pixel
// centre gets, then compare pixels with texels worked out by hand. Stage 0 returns the texture
// colour unless a test changes the operation after UseTexture().
class SamplingTest : public DeviceTest {
 protected:
  // A kWidth x kHeight texture whose texels all differ.
  std::vector<std::uint32_t> Pattern() const {
    std::vector<std::uint32_t> texels(kWidth * kHeight);
    for (UINT y = 0; y < kHeight; ++y) {
      // Red encodes the column and green the row, so a shifted or swapped sample shows up. This
      // holds while x * 4 and y * 5 fit in a byte, that is up to 64 columns and 52 rows; blue may
      // wrap.
      for (UINT x = 0; x < kWidth; ++x) texels[y * kWidth + x] = D3DCOLOR_ARGB(255, x * 4, y * 5, (x * 7 + y * 3) & 0xff);
    }
    return texels;
  }
  // Resets the colour operation to the plain texture colour, so a test that wants another
  // operation must set it after this call. The mip filter and the addressing modes are left alone.
  void UseTexture(IDirect3DTexture8* texture, DWORD filter) {
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
  }
};

TEST_F(SamplingTest, HalfPixelShiftedQuadReproducesTheTextureWithPointSampling) {
  const auto texels = Pattern();
  IDirect3DTexture8* texture = MakeTexture(kWidth, kHeight, texels);
  UseTexture(texture, D3DTEXF_POINT);
  // Pixel centres lie at whole coordinates and texel centres at halves. Moving the quad by -0.5
  // gives pixel x the coordinate u = (x + 0.5) / kWidth, the exact centre of texel x.
  DrawScreenQuad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0xFFFFFFFF);
  const auto pixels = ReadBackBuffer();
  int wrong = 0;
  // Mismatches are counted, so a wrong shift gives one failure with a total instead of one per
  // pixel. The top byte is masked off because only colour is compared.
  for (UINT i = 0; i < pixels.size(); ++i) wrong += (pixels[i] & 0xFFFFFF) != (texels[i] & 0xFFFFFF);
  EXPECT_EQ(wrong, 0);
  // A bound texture is also referenced by the device, so it is unbound before the test gives up
  // its own reference.
  device_->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(SamplingTest, UnshiftedQuadWithLinearFilteringGivesTheMeanOfNeighbours) {
  const auto texels = Pattern();
  IDirect3DTexture8* texture = MakeTexture(kWidth, kHeight, texels);
  UseTexture(texture, D3DTEXF_LINEAR);
  device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  device_->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
  // Without the half-pixel shift, pixel x gets u = x / kWidth, the boundary between two texels,
  // where linear filtering weights all four neighbours equally.
  DrawScreenQuad(0.0f, 0.0f, kWidth, kHeight, 0xFFFFFFFF);
  const auto pixels = ReadBackBuffer();
  // Pixel (x, y) samples at the corner shared by texels x-1..x and y-1..y.
  for (UINT y = 1; y < kHeight; y += 7) {
    // Both loops start at 1 because row 0 and column 0 have no earlier neighbour. The steps of 7
    // and 9 spread the checks over the image.
    for (UINT x = 1; x < kWidth; x += 9) {
      const std::uint32_t t[4] = {texels[(y - 1) * kWidth + x - 1], texels[(y - 1) * kWidth + x],
                                  texels[y * kWidth + x - 1], texels[y * kWidth + x]};
      std::uint32_t mean = 0xFF000000;
      for (int shift = 0; shift < 24; shift += 8) {
        const int sum = Channel(t[0], shift) + Channel(t[1], shift) + Channel(t[2], shift) + Channel(t[3], shift);
        // Adding 2 rounds the quarter to nearest. Red at x = 1 has neighbours 0, 4, 0 and 4, so (8
        // + 2) / 4 gives 2.
        mean |= static_cast<std::uint32_t>((sum + 2) / 4) << shift;
      }
      EXPECT_LE(MaxChannelDifference(Pixel(pixels, x, y), mean), 1) << x << "," << y;
    }
  }
  device_->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(SamplingTest, TextureFactorModulatesTheTexture) {
  IDirect3DTexture8* texture = MakeTexture(kWidth, kHeight, std::vector<std::uint32_t>(kWidth * kHeight, 0xFFC08040));
  UseTexture(texture, D3DTEXF_POINT);
  device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80FF8000);
  // These follow UseTexture(), which would otherwise put the operation back to SELECTARG1.
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  DrawScreenQuad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0xFFFFFFFF);
  auto pixels = ReadBackBuffer();
  // Each channel is texture times factor over 255: 0xC0 by 0xFF stays 0xC0, 0x80 by 0x80 gives
  // 0x40, and 0x40 by 0 gives 0.
  EXPECT_LE(MaxChannelDifference(Pixel(pixels, 10, 10), D3DCOLOR_XRGB(0xC0, 0x40, 0x00)), 1);

  // Texture alpha blends toward the factor; the factor's alpha picks the blend.
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BLENDFACTORALPHA);
  // The arguments from the first draw still hold: texture first, factor second.
  DrawScreenQuad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0xFFFFFFFF);
  pixels = ReadBackBuffer();
  const float a = 0x80 / 255.0f;
  // The texture is weighted by the factor's alpha and the factor by the rest. With a about 0.502,
  // red is 96.4 + 127.0, so 223, and blue is 32.
  const auto mix = [a](int t, int f) { return static_cast<int>(t * a + f * (1 - a) + 0.5f); };
  EXPECT_LE(MaxChannelDifference(Pixel(pixels, 10, 10), D3DCOLOR_XRGB(mix(0xC0, 0xFF), mix(0x80, 0x80), mix(0x40, 0))),
            1);
  device_->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(SamplingTest, AddressingModesRepeatMirrorAndClamp) {
  // A 2x1 texture (black, white) stretched over 0..2 in u.
  IDirect3DTexture8* texture = MakeTexture(2, 1, {0xFF000000, 0xFFFFFFFF});
  UseTexture(texture, D3DTEXF_POINT);
  struct Case {
    DWORD mode;
    std::uint32_t texels[4];  // sampled at u = 0.25, 0.75, 1.25, 1.75
  };
  // At u = 1.25, wrapping goes back to 0.25 and reads black, mirroring folds to 0.75 and reads
  // white, and clamping stays on the last texel, which is white.
  const Case cases[] = {
      {D3DTADDRESS_WRAP, {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF}},
      {D3DTADDRESS_MIRROR, {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000}},
      {D3DTADDRESS_CLAMP, {0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
  };
  for (const Case& c : cases) {
    device_->SetTextureStageState(0, D3DTSS_ADDRESSU, c.mode);
    // The quad covers four pixels in one row. Pixel x gets u = (x + 0.5) / 2, which gives the four
    // coordinates listed in Case.
    const ScreenVertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                  {3.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 2, 0},
                                  {-0.5f, 0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 1},
                                  {3.5f, 0.5f, 0.5f, 1, 0xFFFFFFFF, 2, 1}};
    device_->SetVertexShader(kScreenFvf);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
    const auto pixels = ReadBackBuffer();
    for (UINT x = 0; x < 4; ++x) EXPECT_EQ(Pixel(pixels, x, 0) & 0xFFFFFF, c.texels[x]) << c.mode << " at " << x;
  }
  device_->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(SamplingTest, TextureFormatsReadAsDirect3DDefines) {
  struct Case {
    D3DFORMAT format;
    std::uint32_t texel;     // as stored, in the format's own bits
    std::uint32_t expected;  // ARGB read back after SELECTARG1 (alpha via blending not checked)
  };
  // Full fields must widen to 0xFF, as the five red bits of 0xF800 do. L8 copies its value to all
  // three channels, while A8 has no colour and reads as black.
  const Case cases[] = {
      {D3DFMT_X8R8G8B8, 0x00336699, 0x336699},
      {D3DFMT_R5G6B5, 0xF800, 0xFF0000},
      {D3DFMT_R5G6B5, 0x07E0, 0x00FF00},
      {D3DFMT_A1R5G5B5, 0x801F, 0x0000FF},
      {D3DFMT_A4R4G4B4, 0xF0F0, 0x00FF00},
      {D3DFMT_L8, 0x80, 0x808080},
      {D3DFMT_A8, 0xFF, 0x000000},
  };
  for (const Case& c : cases) {
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(1, 1, 1, 0, c.format, D3DPOOL_MANAGED, &texture), D3D_OK) << c.format;
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    // For a single texel, desc.Size is the texel's own size of 1, 2 or 4 bytes. The copy takes the
    // low bytes of the value, which come first in little-endian memory.
    std::memcpy(locked.pBits, &c.texel, desc.Size);
    texture->UnlockRect(0);
    UseTexture(texture, D3DTEXF_POINT);
    DrawScreenQuad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0xFFFFFFFF);
    EXPECT_LE(MaxChannelDifference(ReadBackBuffer()[0], c.expected), 1) << "format " << c.format;
    device_->SetTexture(0, nullptr);
    texture->Release();
  }
}

TEST_F(SamplingTest, MipLevelsAreSampledByTheMipFilter) {
  IDirect3DTexture8* texture = nullptr;
  // A level count of 0 asks for the full chain: 16, 8, 4, 2 and 1 texels wide, hence five levels.
  ASSERT_EQ(device_->CreateTexture(16, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  ASSERT_EQ(texture->GetLevelCount(), 5u);
  // One solid colour per level, so a single pixel tells which level was sampled.
  const std::uint32_t colours[5] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF};
  for (UINT level = 0; level < 5; ++level) {
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(level, &desc);
    EXPECT_EQ(desc.Width, 16u >> level);
    D3DLOCKED_RECT locked{};
    texture->LockRect(level, &locked, nullptr, 0);
    for (UINT i = 0; i < desc.Width * desc.Height; ++i) static_cast<std::uint32_t*>(locked.pBits)[i] = colours[level];
    texture->UnlockRect(level);
  }
  UseTexture(texture, D3DTEXF_POINT);
  device_->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
  // 16 texels over 4 pixels: level 2 (4x4) matches the screen size.
  DrawScreenQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFF);
  // Four texels per pixel is log2(4) = 2 levels down, the blue one.
  EXPECT_EQ(ReadBackBuffer()[0] & 0xFFFFFF, 0x0000FFu);
  // Larger on screen: level 0, unless the texture's detail is limited to level 1.
  DrawScreenQuad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFFFFFFFF);
  EXPECT_EQ(ReadBackBuffer()[0] & 0xFFFFFF, 0xFF0000u);
  // SetLOD returns the previous limit, here the initial 0. The next draw, still one texel per
  // pixel, must then use level 1, which is green.
  EXPECT_EQ(texture->SetLOD(1), 0u);
  DrawScreenQuad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFFFFFFFF);
  EXPECT_EQ(ReadBackBuffer()[0] & 0xFFFFFF, 0x00FF00u);
  // The limit is lifted first, since it would otherwise make level 1 the top level and the last
  // draw would come out green.
  texture->SetLOD(0);
  device_->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);  // only the top level
  DrawScreenQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFF);
  // The same small quad gave level 2 above. With mip filtering off it stays on level 0, so it is
  // red.
  EXPECT_EQ(ReadBackBuffer()[0] & 0xFFFFFF, 0xFF0000u);
  device_->SetTexture(0, nullptr);
  texture->Release();
}

}  // namespace
}  // namespace d3d8test
