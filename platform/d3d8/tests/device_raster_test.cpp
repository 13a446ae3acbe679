// Blending, culling and depth: the output merger and the rasteriser's
// conventions, against computed values.
#include "device_fixture.h"

namespace d3d8test {
namespace {

class RasterTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    device_->SetTexture(0, nullptr);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);   // the vertex colour
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  }
  // A triangle in screen space, vertices in the order given.
  void DrawTriangle(const float (&xy)[6], D3DCOLOR colour, float z = 0.5f) {
    const ScreenVertex t[3] = {{xy[0], xy[1], z, 1, colour, 0, 0},
                               {xy[2], xy[3], z, 1, colour, 0, 0},
                               {xy[4], xy[5], z, 1, colour, 0, 0}};
    device_->SetVertexShader(kScreenFvf);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, t, sizeof(ScreenVertex)), D3D_OK);
  }
};

TEST_F(RasterTest, BlendFactorsMatchComputedValues) {
  struct Case {
    DWORD src, dst, op;
    D3DCOLOR background, colour;
    std::uint32_t expected;
  };
  const Case cases[] = {
      // SRCALPHA / INVSRCALPHA with alpha 0x40: 0.25 colour + 0.75 background.
      {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, 0xFF204080, 0x40FF8000, 0x585060},
      // ONE / ONE adds and saturates.
      {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_ADD, 0xFF204080, 0xFFF01010, 0xFF5090},
      // BOTHSRCALPHA stands for SRCALPHA / INVSRCALPHA.
      {D3DBLEND_BOTHSRCALPHA, D3DBLEND_ZERO, D3DBLENDOP_ADD, 0xFF204080, 0x40FF8000, 0x585060},
      {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT, 0xFF806040, 0xFF102030, 0x704010},
      {D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, D3DBLENDOP_ADD, 0xFF808080, 0xFF80FF00, 0x408000},
      // The X8R8G8B8 back buffer has no alpha: destination alpha reads 1.
      {D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, D3DBLENDOP_ADD, 0x00204080, 0x00F01010, 0xF01010},
  };
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  for (const Case& c : cases) {
    device_->SetRenderState(D3DRS_SRCBLEND, c.src);
    device_->SetRenderState(D3DRS_DESTBLEND, c.dst);
    device_->SetRenderState(D3DRS_BLENDOP, c.op);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, c.background, 1.0f, 0);
    DrawScreenQuad(0, 0, kWidth, kHeight, c.colour);
    EXPECT_LE(MaxChannelDifference(ReadBackBuffer()[100], c.expected), 1) << c.src << "/" << c.dst;
  }
}

TEST_F(RasterTest, TargetWithoutAlphaReadsDestinationAlphaOneAfterDraws) {
  // An opaque draw with alpha 0 leaves the X8R8G8B8 back buffer's alpha
  // undefined in storage; blending and read-back still see 1.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  DrawScreenQuad(0, 0, kWidth, kHeight, 0x00204080);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_INVDESTALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTALPHA);
  DrawScreenQuad(0, 0, kWidth, kHeight, 0xFFF01010);
  const std::uint32_t pixel = ReadBackBuffer()[100];
  EXPECT_LE(MaxChannelDifference(pixel, 0x204080), 1);
  EXPECT_EQ(pixel >> 24, 0xFFu);
}

TEST_F(RasterTest, CullingRemovesTheWindingItNames) {
  // On screen (y down) this runs clockwise; the other order counter-clockwise.
  const float clockwise[6] = {4, 4, 40, 4, 4, 40};
  const float counterClockwise[6] = {4, 4, 4, 40, 40, 4};
  struct Case {
    DWORD cull;
    bool clockwiseDrawn, counterClockwiseDrawn;
  };
  const Case cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CW, false, true}, {D3DCULL_CCW, true, false}};
  for (const Case& c : cases) {
    device_->SetRenderState(D3DRS_CULLMODE, c.cull);
    for (int winding = 0; winding < 2; ++winding) {
      device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
      DrawTriangle(winding == 0 ? clockwise : counterClockwise, 0xFFFFFFFF);
      const bool drawn = (ReadBackBuffer()[8 * kWidth + 8] & 0xFFFFFF) == 0xFFFFFF;
      EXPECT_EQ(drawn, winding == 0 ? c.clockwiseDrawn : c.counterClockwiseDrawn) << "cull " << c.cull;
    }
  }
}

TEST_F(RasterTest, DepthTestKeepsTheNearerSurface) {
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  struct Case {
    DWORD func;
    bool nearerWins;  // second quad nearer (z 0.3) over the first (z 0.6)
    bool fartherWins; // second quad farther (z 0.9)
  };
  const Case cases[] = {{D3DCMP_LESSEQUAL, true, false}, {D3DCMP_GREATER, false, true}, {D3DCMP_ALWAYS, true, true},
                        {D3DCMP_NEVER, false, false}};
  for (const Case& c : cases) {
    for (int second = 0; second < 2; ++second) {
      device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
      device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
      DrawScreenQuad(0, 0, kWidth, kHeight, 0xFFFF0000, 0.6f);
      device_->SetRenderState(D3DRS_ZFUNC, c.func);
      DrawScreenQuad(0, 0, kWidth, kHeight, 0xFF00FF00, second == 0 ? 0.3f : 0.9f);
      const bool secondShown = (ReadBackBuffer()[200] & 0xFFFFFF) == 0x00FF00;
      EXPECT_EQ(secondShown, second == 0 ? c.nearerWins : c.fartherWins) << "func " << c.func;
    }
  }
  // With writes off, a later farther quad still passes LESSEQUAL against the cleared 1.0.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  DrawScreenQuad(0, 0, kWidth, kHeight, 0xFFFF0000, 0.3f);
  DrawScreenQuad(0, 0, kWidth, kHeight, 0xFF0000FF, 0.9f);
  EXPECT_EQ(ReadBackBuffer()[200] & 0xFFFFFF, 0x0000FFu);
}

TEST_F(RasterTest, AlphaTestDiscardsAgainstTheReference) {
  device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  device_->SetRenderState(D3DRS_ALPHAREF, 0x80);
  device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  const struct {
    D3DCOLOR colour;
    bool drawn;
  } cases[] = {{0x7FFFFFFF, false}, {0x80FFFFFF, true}, {0xFFFFFFFF, true}};
  for (const auto& c : cases) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    DrawScreenQuad(0, 0, kWidth, kHeight, c.colour);
    EXPECT_EQ((ReadBackBuffer()[50] & 0xFFFFFF) == 0xFFFFFF, c.drawn) << std::hex << c.colour;
  }
}

TEST_F(RasterTest, StencilAndColourWriteMask) {
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
  // Mark the left half in the stencil buffer without touching colour.
  device_->SetRenderState(D3DRS_STENCILENABLE, TRUE);
  device_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
  device_->SetRenderState(D3DRS_STENCILREF, 1);
  device_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
  device_->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
  DrawScreenQuad(0, 0, kWidth / 2, kHeight, 0xFFFFFFFF);
  // Draw green where the stencil holds 1, writing only the green channel.
  device_->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_GREEN);
  device_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
  device_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  DrawScreenQuad(0, 0, kWidth, kHeight, 0xFFFFFFFF);
  const auto pixels = ReadBackBuffer();
  EXPECT_EQ(Pixel(pixels, 5, 5) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(Pixel(pixels, kWidth - 5, 5) & 0xFFFFFF, 0x000000u);
}

}  // namespace
}  // namespace d3d8test
