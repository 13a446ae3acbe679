/*
 * Draws with the colour and picture renderers on a real device and checks the resulting pixels or
 * buffers. Each test creates a DrawingHost first, because it sets up the device, the in-memory
 * loader and the render targets that are reached through globals. Pictures go into the loader
 * before a picture renderer is constructed, since the constructor is what loads them and throws
 * when it can't. Drawing is judged by reading the back buffer and counting or sampling its pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/ScreenQuad.h"
#include "host/Errors.h"
#include "renderers/ColorRenderer.h"
#include "renderers/PictureRenderer.h"
#include "renderers/tests/DrawingHost.h"

namespace {

// Counts the pixels of `shown` that equal `pixel`.
size_t CountOf(const std::vector<DWORD>& shown, DWORD pixel) {
  size_t count = 0;
  // All 32 bits are compared, so the colour has to be given as ReadBack returns it, with a zero
  // top byte.
  for (const DWORD p : shown) count += p == pixel;
  return count;
}

TEST(ColorRenderer, FillsTheTargetItIsGivenAndLeavesItSelected) {
  DrawingHost host(64, 48);
  REQUIRE_HOST(host);
  CColorRenderer white("r_white", 0xFFFFFF);
  // Drawn into the mask target, which must stay selected afterwards.
  IDirect3DSurface8* mask = nullptr;
  ASSERT_EQ(g_maskTexture->GetSurfaceLevel(0, &mask), D3D_OK);
  // GetSurfaceLevel added a reference. It can be dropped at once because the texture keeps its
  // surface alive, so the pointer stays usable while g_maskTexture exists.
  mask->Release();
  host.Fill(0x00FF0000);
  EXPECT_TRUE(white.render(mask, g_maskDepth, &g_screenViewport));
  IDirect3DSurface8* current = nullptr;
  ASSERT_EQ(host.Device()->GetRenderTarget(&current), D3D_OK);
  current->Release();
  EXPECT_EQ(current, mask);
  EXPECT_EQ(CountOf(host.gl.ReadBack(), 0x00FF0000), 64u * 48u) << "the back buffer is not touched";

  // The first render left the mask selected, so the second half starts again from the back buffer.
  host.Device()->SetRenderTarget(g_backBuffer, g_backDepth);
  EXPECT_TRUE(white.render(g_backBuffer, g_backDepth, &g_screenViewport));
  EXPECT_EQ(CountOf(host.gl.ReadBack(), 0x00FFFFFF), 64u * 48u);
  EXPECT_TRUE(white.update(1234));
}

// An opaque picture covers the whole viewport; where its alpha is 0 the
// earlier content shows.
TEST(PictureRenderer, CoversTheViewportAndShowsWhatIsBehindWhereAlphaIsZero) {
  // The quad's corners lie at 320 and 240 units from the centre whatever the resolution, so the
  // second size shows that it is stretched over the whole viewport.
  for (const auto& [width, height] : {std::pair<UINT, UINT>{640, 480}, {1024, 768}}) {
    DrawingHost host(width, height);
    REQUIRE_HOST(host);
    // Left half transparent green, right half opaque blue.
    std::vector<DWORD> pixels(16 * 16);
    // i % 16 is the column: 0 to 7 are transparent, 8 to 15 opaque. The transparent half is green
    // so that it would show up if alpha were ignored.
    for (int i = 0; i < 16 * 16; ++i) pixels[i] = (i % 16 < 8) ? 0x0000FF00u : 0xFF0000FFu;
    host.loader.files["gfx/halves.tga"] = MakeTga(16, 16, pixels);
    host.loader.files["gfx/blue.tga"] = MakeTga(4, 4, std::vector<DWORD>(16, 0xFF0000FFu));
    CPictureRenderer halves("r_halves", "gfx/halves.tga");
    CPictureRenderer blue("r_blue", "gfx/blue.tga");

    host.Device()->BeginScene();
    host.Fill(0x00FF0000);
    host.Device()->EndScene();
    EXPECT_TRUE(blue.render(nullptr, nullptr, nullptr));
    EXPECT_EQ(CountOf(host.gl.ReadBack(), 0x000000FF), size_t{width} * height) << width;

    host.Device()->BeginScene();
    host.Fill(0x00FF0000);
    host.Device()->EndScene();
    EXPECT_TRUE(halves.render(nullptr, nullptr, nullptr));
    const std::vector<DWORD> shown = host.gl.ReadBack();
    const UINT y = height / 2;
    // Both samples lie well away from the seam, where filtering could mix the halves. At width 640
    // they are columns 80 and 400, with the seam at 320.
    EXPECT_EQ(shown[y * width + width / 8], 0x00FF0000u) << width;
    EXPECT_EQ(shown[y * width + width * 5 / 8], 0x000000FFu) << width;
  }
}

TEST(PictureRenderer, TextureCoordinatesAreShiftedByOnePixelOfTheResolution) {
  DrawingHost host(1024, 768);
  REQUIRE_HOST(host);
  host.loader.files["gfx/img2.jpg"] = MakeTga(4, 4, std::vector<DWORD>(16, 0xFF808080u));
  CPictureRenderer picture("r_creds_background", "gfx/img2.jpg");
  ASSERT_TRUE(picture.quadVertices->buffer);
  BYTE* bytes = nullptr;
  ASSERT_EQ(picture.quadVertices->buffer->Lock(0, 0, &bytes, D3DLOCK_READONLY), D3D_OK);
  ScreenQuadVertex v[4];
  // The locked pointer is valid only until Unlock, so the vertices are copied out before they are
  // compared.
  std::memcpy(v, bytes, sizeof v);
  picture.quadVertices->buffer->Unlock();
  // One screen pixel is 1/1024 of the picture in u and 1/768 in v, so the corners run from du to 1
  // + du instead of from 0 to 1.
  const float du = 1.0f / 1024, dv = 1.0f / 768;
  const ScreenQuadVertex expected[4] = {{-320, 240, 0, du, dv},
                                        {320, 240, 0, 1 + du, dv},
                                        {-320, -240, 0, du, 1 + dv},
                                        {320, -240, 0, 1 + du, 1 + dv}};
  for (int i = 0; i < 4; ++i) {
    // Positions are whole numbers that a float holds exactly. The shifted texture coordinates are
    // rounded, so they get the tolerant comparison.
    EXPECT_EQ(v[i].x, expected[i].x) << i;
    EXPECT_EQ(v[i].y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(v[i].u, expected[i].u) << i;
    EXPECT_FLOAT_EQ(v[i].v, expected[i].v) << i;
  }
  EXPECT_EQ(picture.quadIndices->count, 6u);
}

TEST(PictureRenderer, AMissingPictureThrowsWithItsName) {
  DrawingHost host(64, 48);
  REQUIRE_HOST(host);
  // Three bytes that are no picture cover the entry that is found but can't be decoded, while
  // imgMask.tga is absent from the loader. Both must give the same text.
  host.loader.files["gfx/broken.jpg"] = {1, 2, 3};
  for (const char* name : {"gfx/imgMask.tga", "gfx/broken.jpg"}) {
    try {
      CPictureRenderer picture("r_drev_background", name);
      ADD_FAILURE() << name << " loaded";
    } catch (const CZEK_Exception& error) {
      EXPECT_EQ(error.GetMessage(), std::string("unable to load texture: ") + name);
    }
  }
}

}  // namespace
