// Clears, viewports and render targets, read back from the real device;
// what the facade records of them, on the null backend.
#include "device_fixture.h"

namespace d3d8test {
namespace {

using TargetTest = DeviceTest;
using TargetStateTest = NullDeviceTest;

// The viewport here is still the whole back buffer, so a Clear without rectangles must reach both
// opposite corners. The masks drop the top byte, since the X8R8G8B8 back buffer stores no alpha.
// Colours with unequal channels, such as 0x123456, would show red and blue being swapped.
TEST_F(TargetTest, ClearFillsTheViewportWithTheColour) {
  const D3DCOLOR colours[] = {0xFF000000, 0xFFFFFFFF, 0xFF123456, 0xFF80FF01};
  for (D3DCOLOR colour : colours) {
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0), D3D_OK);
    const auto pixels = ReadBackBuffer();
    EXPECT_EQ(Pixel(pixels, 0, 0) & 0xFFFFFF, colour & 0xFFFFFF);
    EXPECT_EQ(Pixel(pixels, kWidth - 1, kHeight - 1) & 0xFFFFFF, colour & 0xFFFFFF);
  }
}

// The viewport covers x 8 to 23 and y 4 to 13. The rectangle runs from (20, 10) up to but not
// including (40, 40), so only x 20 to 23 and y 10 to 13 may turn green. The sampled pixels sit on
// either side of these edges to catch an error of one.
TEST_F(TargetTest, ClearTouchesOnlyTheViewportAndTheRectangles) {
  // This must come before SetViewport: while the viewport is still the whole target, it gives the
  // pixels outside the later viewport a known black.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  const D3DVIEWPORT8 viewport{8, 4, 16, 10, 0.0f, 1.0f};
  ASSERT_EQ(device_->SetViewport(&viewport), D3D_OK);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
  const D3DRECT rect{20, 10, 40, 40};  // reaches outside the viewport: clipped to it
  device_->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
  const auto pixels = ReadBackBuffer();
  EXPECT_EQ(Pixel(pixels, 7, 4) & 0xFFFFFF, 0x000000u);   // left of the viewport
  EXPECT_EQ(Pixel(pixels, 8, 4) & 0xFFFFFF, 0xFF0000u);   // its top-left pixel
  EXPECT_EQ(Pixel(pixels, 23, 13) & 0xFFFFFF, 0x00FF00u); // inside rectangle and viewport
  // One pixel left of the rectangle's edge at x 20, so the red of the viewport clear must survive.
  EXPECT_EQ(Pixel(pixels, 19, 13) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Pixel(pixels, 24, 13) & 0xFFFFFF, 0x000000u); // right of the viewport
  EXPECT_EQ(Pixel(pixels, 20, 14) & 0xFFFFFF, 0x000000u); // below it
}

TEST_F(TargetStateTest, ViewportStartsAsTheWholeBackBuffer) {
  D3DVIEWPORT8 viewport{};
  ASSERT_EQ(device_->GetViewport(&viewport), D3D_OK);
  EXPECT_EQ(viewport.X, 0u);
  EXPECT_EQ(viewport.Y, 0u);
  EXPECT_EQ(viewport.Width, kWidth);
  EXPECT_EQ(viewport.Height, kHeight);
  EXPECT_EQ(viewport.MinZ, 0.0f);
  EXPECT_EQ(viewport.MaxZ, 1.0f);
  IDirect3DSurface8* back = nullptr;
  ASSERT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  D3DSURFACE_DESC desc{};
  back->GetDesc(&desc);
  EXPECT_EQ(desc.Width, kWidth);
  EXPECT_EQ(desc.Height, kHeight);
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
  back->Release();
}

// A small viewport is set first, so that the reset to 32 by 16 cannot be mistaken for a viewport
// that never changed. Going back to the back buffer then checks the reset towards a larger target.
TEST_F(TargetStateTest, SetRenderTargetResetsTheViewportToTheNewTarget) {
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(32, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture),
            D3D_OK);
  IDirect3DSurface8* back = nullptr;
  IDirect3DSurface8* depth = nullptr;
  IDirect3DSurface8* level = nullptr;
  // These getters hand out references, which keep the original pair at hand for binding again
  // below; each is given back at the end.
  device_->GetRenderTarget(&back);
  device_->GetDepthStencilSurface(&depth);
  texture->GetSurfaceLevel(0, &level);
  const D3DVIEWPORT8 small{2, 2, 4, 4, 0.0f, 1.0f};
  device_->SetViewport(&small);

  ASSERT_EQ(device_->SetRenderTarget(level, nullptr), D3D_OK);
  D3DVIEWPORT8 viewport{};
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 32u);
  EXPECT_EQ(viewport.Height, 16u);
  EXPECT_EQ(viewport.X, 0u);
  ASSERT_EQ(device_->SetRenderTarget(back, depth), D3D_OK);
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, kWidth);
  EXPECT_EQ(viewport.Height, kHeight);

  level->Release();
  depth->Release();
  back->Release();
  texture->Release();
}

// OpenGL counts rows from the bottom and Direct3D from the top, so a missing or doubled flip would
// swap the halves. The texture is checked first by reading it back and then by sampling it, which
// tells a fault in rendering from one in sampling.
TEST_F(TargetTest, RenderedTextureKeepsItsTopAtTheTop) {
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                   &texture),
            D3D_OK);
  IDirect3DSurface8* back = nullptr;
  IDirect3DSurface8* level = nullptr;
  device_->GetRenderTarget(&back);
  texture->GetSurfaceLevel(0, &level);
  // Into the texture: red top half, blue bottom half.
  device_->SetRenderTarget(level, nullptr);
  // Fills the whole texture with blue; the quad then covers only the upper half, so the lower half
  // keeps this colour.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
  device_->SetTexture(0, nullptr);
  // The second argument is by default the current colour, which at stage 0 is the vertex's diffuse
  // colour, so the quad comes out in the plain red passed to it.
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  DrawScreenQuad(0, 0, kWidth, kHeight / 2, 0xFFFF0000);
  const auto inTexture = Read(level);
  EXPECT_EQ(Pixel(inTexture, 5, 2) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Pixel(inTexture, 5, kHeight - 2) & 0xFFFFFF, 0x0000FFu);

  // Sampled onto the back buffer, the red half stays on top.
  device_->SetRenderTarget(back, nullptr);
  // Bound only after the target has gone back to the back buffer, so the texture is never sampled
  // while it is being drawn into.
  device_->SetTexture(0, texture);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  // Direct3D 8 puts pixel centres at whole coordinates. Shifting the quad by half a pixel lines
  // texels up with pixels: the centre of pixel 5 lies 5.5 from the left edge, the middle of texel
  // 5.
  DrawScreenQuad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0xFFFFFFFF);
  const auto shown = ReadBackBuffer();
  EXPECT_EQ(Pixel(shown, 5, 2) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Pixel(shown, 5, kHeight - 2) & 0xFFFFFF, 0x0000FFu);

  device_->SetTexture(0, nullptr);
  level->Release();
  back->Release();
  texture->Release();
}

// A null target keeps the current one, here the back buffer. Its width is more than 16, so the 16
// by 16 depth surface cannot cover it and the call must be refused.
TEST_F(TargetStateTest, DepthSurfaceMustCoverTheTarget) {
  IDirect3DSurface8* depth = nullptr;
  ASSERT_EQ(device_->CreateDepthStencilSurface(16, 16, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, &depth), D3D_OK);
  EXPECT_EQ(device_->SetRenderTarget(nullptr, depth), D3DERR_INVALIDCALL);
  depth->Release();
}

}  // namespace
}  // namespace d3d8test
