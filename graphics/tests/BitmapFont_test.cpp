/*
 * Tests CBitmapFont from both ends: the layout of its glyph sheet against GDI's measurements of
 * the same font, and its drawing against recorded device calls and pixels read back. Measured and
 * Texels give the two sides of a layout check in whole texels, Draws filters the call record, and
 * SheetAlpha, Rendered and InkBox turn textures and screens into plain numbers. Each test creates
 * the device before the state manager and that before the font; locals are destroyed in reverse
 * order, so the font goes while both still live.
 */
#include "graphics/BitmapFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>

#include "graphics/tests/GlDevice.h"
#include "sdk/StateManager.h"
#include "testkit/RecordingDevice.h"

namespace {

// The extent GDI gives a character of the font that CBitmapFont asks for.
SIZE Measured(char c, int points, bool bold, float scale = 1.0f) {
  HDC dc = CreateCompatibleDC(nullptr);
  // A negative height asks GDI for the character height without internal leading. 12 points at
  // scale 1 give MulDiv(12, 96, 72) = 16, and at scale 0.5 MulDiv(12, 48, 72) = 8.
  HFONT font = CreateFontA(-MulDiv(points, static_cast<int>(96 * scale), 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL,
                           FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           ANTIALIASED_QUALITY, VARIABLE_PITCH, "Arial");
  SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32A(dc, &c, 1, &size);
  // The context goes first because a font must not be deleted while it is still selected into one.
  DeleteDC(dc);
  DeleteObject(font);
  return size;
}

// A glyph rectangle in texels.
RECT Texels(const CBitmapFont& font, char c) {
  // The table starts at the space, so 'W' (87) is entry 55. The sheet sides are powers of two, so
  // a whole texel divided by the side is exact in a float and the casts cut nothing off.
  const float* r = font.glyphCoords[c - 32];
  return {static_cast<LONG>(r[0] * font.textureWidth), static_cast<LONG>(r[1] * font.textureHeight),
          static_cast<LONG>(r[2] * font.textureWidth), static_cast<LONG>(r[3] * font.textureHeight)};
}

TEST(BitmapFont, SheetSizeFollowsThePointSize) {
  GlDevice gl(64, 64);
  REQUIRE_DEVICE(gl);
  CZt3_StateManager manager(gl.device);
  // Point size and expected side of the square sheet, on both sides of each step: 20 still gets
  // 256 and 21 needs 512, 40 still gets 512 and 41 needs 1024.
  const DWORD cases[][2] = {{12, 256}, {20, 256}, {21, 512}, {40, 512}, {41, 1024}};
  for (const auto& c : cases) {
    CBitmapFont font("Arial", c[0], kFontBold, &manager, gl.device);
    ASSERT_NE(font.glyphTexture, nullptr) << c[0];
    EXPECT_NE(font.vertexBuffer, nullptr);
    EXPECT_EQ(font.textureWidth, c[1]) << c[0];
    EXPECT_EQ(font.textureHeight, c[1]) << c[0];
    EXPECT_EQ(font.textScale, 1.0f);
    D3DSURFACE_DESC desc{};
    font.glyphTexture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, c[1]);
    EXPECT_EQ(desc.Format, D3DFMT_A4R4G4B4);
    // The tilde, last of the sheet, still lies inside it.
    EXPECT_LE(font.glyphCoords['~' - 32][3], 1.0f) << c[0];
  }
}

// A device whose textures may be at most 128 texels wide.
struct SmallTextureDevice : RecordingDevice {
  using RecordingDevice::RecordingDevice;
  HRESULT GetDeviceCaps(D3DCAPS8* caps) override {
    const HRESULT result = RecordingDevice::GetDeviceCaps(caps);
    caps->MaxTextureWidth = 128;
    return result;
  }
};

// At 12 points the sheet would be 256 wide, so a limit of 128 halves it and textScale becomes 128
// / 256 = 0.5. The glyphs must be rasterised smaller, not cut off, hence the comparison with GDI's
// extent at half scale.
TEST(BitmapFont, ShrinksToTheDevicesLargestTexture) {
  GlDevice gl(64, 64);
  REQUIRE_DEVICE(gl);
  SmallTextureDevice device(gl.device);
  CZt3_StateManager manager(&device);
  CBitmapFont font("Arial", 12, kFontBold, &manager, &device);
  EXPECT_EQ(font.textureWidth, 128u);
  EXPECT_EQ(font.textScale, 0.5f);
  const RECT w = Texels(font, 'W');
  const SIZE measured = Measured('W', 12, true, 0.5f);
  EXPECT_EQ(w.right - w.left, measured.cx);
  EXPECT_EQ(w.bottom - w.top, measured.cy);
}

TEST(BitmapFont, GlyphRectanglesAreTheRasterisersExtentsPackedInRows) {
  GlDevice gl(64, 64);
  REQUIRE_DEVICE(gl);
  CZt3_StateManager manager(gl.device);
  CBitmapFont font("Arial", 12, kFontBold, &manager, gl.device);
  ASSERT_EQ(font.textureWidth, 256u);
  LONG x = 0, y = 0;
  for (char c = 32; c < 127; ++c) {
    const SIZE size = Measured(c, 12, true);
    // Each glyph is followed by one free texel, which counts towards the width: at x = 240 a glyph
    // 15 wide still fits (240 + 15 + 1 = 256), while one 16 wide starts the next row.
    if (x + size.cx + 1 > 256) {
      x = 0;
      y += size.cy + 1;
    }
    const RECT r = Texels(font, c);
    if (c == ' ' || c == 'W' || c == '~') {
      EXPECT_EQ(r.left, x) << c;
      EXPECT_EQ(r.top, y) << c;
      EXPECT_EQ(r.right, x + size.cx) << c;
      EXPECT_EQ(r.bottom, y + size.cy) << c;
    }
    x += size.cx + 1;
  }
  EXPECT_EQ(Texels(font, ' ').left, 0);
  EXPECT_EQ(Texels(font, ' ').bottom, Measured(' ', 12, true).cy);
}

// Keeps the draw calls of the record in their order. An entry such as "DP 4 0 100" holds the
// primitive type (4 is a triangle list), the first vertex and the number of triangles.
std::vector<std::string> Draws(const std::vector<std::string>& calls) {
  std::vector<std::string> draws;
  for (const std::string& c : calls)
    if (c.rfind("DP ", 0) == 0) draws.push_back(c);
  return draws;
}

TEST(BitmapFont, DrawsInBatchesOfAtMostOneHundredTriangles) {
  GlDevice gl(640, 480);
  REQUIRE_DEVICE(gl);
  RecordingDevice device(gl.device);
  CZt3_StateManager manager(&device);
  CBitmapFont font("Arial", 12, kFontBold, &manager, &device);
  struct Case {
    std::string text;
    std::vector<std::string> draws;
  };
  // Each visible character takes two triangles, so 50 fill a batch exactly and must leave no empty
  // draw behind, while 51 leave 2 triangles for a second batch.
  const Case cases[] = {
      {std::string(60, 'A'), {"DP 4 0 100", "DP 4 0 20"}},
      {std::string(50, 'B'), {"DP 4 0 100"}},
      {std::string(51, 'C'), {"DP 4 0 100", "DP 4 0 2"}},
      {"A B\tC\x7f\x01 ", {"DP 4 0 6"}},  // spaces and other characters draw nothing
      {"   ", {}},
  };
  gl.device->BeginScene();
  for (const Case& c : cases) {
    // Drops what the font's construction and the previous case recorded, so that the indices below
    // count from this DrawString.
    device.calls.clear();
    EXPECT_EQ(font.DrawString(0, 0, 0xFFFFFFFF, c.text.c_str(), 0), S_OK);
    EXPECT_EQ(Draws(device.calls), c.draws) << c.text;
    ASSERT_GE(device.calls.size(), 3u);
    EXPECT_EQ(device.calls[0], "VS " + RecordingDevice::N(kTextVertexFvf));
    EXPECT_EQ(device.calls[1], "PS 0");
    EXPECT_EQ(device.calls[2], "SS 0 " + RecordingDevice::P(font.vertexBuffer) + " 28");
  }
  gl.device->EndScene();
}

TEST(BitmapFont, WithoutADeviceDrawingFails) {
  GlDevice gl(64, 64);
  REQUIRE_DEVICE(gl);
  CZt3_StateManager manager(gl.device);
  CBitmapFont font("Arial", 12, kFontBold, &manager, gl.device);
  font.ReleaseAll();
  EXPECT_EQ(font.device, nullptr);
  EXPECT_EQ(font.glyphTexture, nullptr);
  EXPECT_EQ(font.DrawString(0, 0, 0xFFFFFFFF, "x", 0), E_FAIL);
}

// The 4-bit alpha of every texel of the glyph sheet.
std::vector<int> SheetAlpha(const CBitmapFont& font) {
  std::vector<int> alpha(font.textureWidth * font.textureHeight);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(font.glyphTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  for (DWORD y = 0; y < font.textureHeight; ++y)
    for (DWORD x = 0; x < font.textureWidth; ++x) {
      // Pitch counts bytes and may exceed the width of the texels, so the row is found through a
      // BYTE pointer before it is indexed as 16-bit texels.
      const auto texel = reinterpret_cast<const WORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch)[x];
      // In A4R4G4B4 the alpha is the top four bits; the lower twelve are the colour, which must be
      // full white unless the whole texel is zero.
      alpha[y * font.textureWidth + x] = texel >> 12;
      EXPECT_TRUE(texel == 0 || (texel & 0x0FFF) == 0x0FFF) << "white or empty";
    }
  font.glyphTexture->UnlockRect(0);
  return alpha;
}

// Renders `text` at (x, y) in `color` over black, reads the screen back.
std::vector<DWORD> Rendered(GlDevice& gl, CBitmapFont& font, float x, float y, D3DCOLOR color,
                            const std::string& text) {
  gl.device->BeginScene();
  gl.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  font.DrawString(x, y, color, text.c_str(), 0);
  gl.device->EndScene();
  return gl.ReadBack();
}

// The smallest box around the non-black pixels of `area`. Unlike `area`, the result includes its
// right and bottom pixels. Without ink it stays inverted, with right at -1, which a check for
// right >= left catches.
RECT InkBox(const std::vector<DWORD>& pixels, UINT width, RECT area) {
  RECT box{area.right, area.bottom, -1, -1};
  for (LONG y = area.top; y < area.bottom; ++y)
    for (LONG x = area.left; x < area.right; ++x)
      if (pixels[y * width + x] != 0) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

TEST(BitmapFont, ANewlineGoesDownOneSpaceHeightAndBackToTheStart) {
  GlDevice gl(320, 240);
  REQUIRE_DEVICE(gl);
  CZt3_StateManager manager(gl.device);
  CBitmapFont font("Arial", 12, kFontBold, &manager, gl.device);
  const std::vector<DWORD> shown = Rendered(gl, font, 10, 20, 0xFFFFFFFF, "W\nW");
  ASSERT_EQ(shown.size(), 320u * 240u);
  const LONG spaceHeight = Measured(' ', 12, true).cy;
  // The screen is split where the second line must begin, at y = 20 + spaceHeight, so each half
  // holds one 'W' and equal left and right edges prove the same column.
  const RECT first = InkBox(shown, 320, {0, 0, 320, 20 + spaceHeight});
  const RECT second = InkBox(shown, 320, {0, 20 + spaceHeight, 320, 240});
  ASSERT_GE(first.right, first.left);
  EXPECT_EQ(second.left, first.left);
  EXPECT_EQ(second.right, first.right);
  EXPECT_EQ(second.top - first.top, spaceHeight);
  EXPECT_GE(first.left, 10);
  EXPECT_GE(first.top, 20);
}

// The debug line of the main loop, drawn as the main loop draws it, must put
// every texel of every glyph on exactly one pixel, at every resolution.
TEST(BitmapFont, TheYellowDebugTextLandsTexelForPixel) {
  const std::string text = "time: 12.34\nfps: 59.94\n(HAL (hw vp): llvmpipe)\n";
  for (const UINT width : {1024u, 800u, 640u}) {
    const UINT height = width * 3 / 4;
    GlDevice gl(width, height);
    REQUIRE_DEVICE(gl);
    CZt3_StateManager manager(gl.device);
    CBitmapFont font("Arial", 12, kFontBold, &manager, gl.device);
    gl.device->BeginScene();
    gl.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    font.DrawFormatted(2.0f, 0.0f, 0xFFFFFF00, 0, "time: %.2f\nfps: %.2f\n(%s)\n", 12.34, 59.94,
                       "HAL (hw vp): llvmpipe");
    gl.device->EndScene();
    const std::vector<DWORD> shown = gl.ReadBack();
    ASSERT_EQ(shown.size(), static_cast<size_t>(width) * height);

    // Expected: yellow scaled by each texel's coverage, black elsewhere.
    const std::vector<int> alpha = SheetAlpha(font);
    std::vector<DWORD> expected(shown.size(), 0);
    LONG penX = 2, penY = 0;
    int inked = 0;
    for (const char c : text) {
      if (c == '\n') {
        penX = 2;
        penY += Texels(font, ' ').bottom - Texels(font, ' ').top;
        continue;
      }
      const RECT r = Texels(font, c);
      for (LONG v = r.top; v < r.bottom; ++v)
        for (LONG u = r.left; u < r.right; ++u) {
          const int a = alpha[v * font.textureWidth + u];
          if (!a) continue;
          // Spreads the 4-bit alpha over 8 bits: 15 * 17 = 255 and 8 * 17 = 136. Yellow has no
          // blue, so just the red and green bytes get it.
          const DWORD level = static_cast<DWORD>(a * 17);
          expected[(penY + v - r.top) * width + penX + u - r.left] = (level << 16) | (level << 8);
          ++inked;
        }
      penX += r.right - r.left;
    }
    // Guards against an empty sheet, for which an all-black screen would match.
    EXPECT_GT(inked, 300);
    int wrong = 0;
    // Red, green and blue may each be off by one, which leaves room for rounding. The top byte is
    // not compared, and a pixel counts once however many channels differ.
    for (size_t i = 0; i < shown.size(); ++i)
      for (const int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((shown[i] >> shift) & 0xFF) - static_cast<int>((expected[i] >> shift) & 0xFF)) > 1) {
          ++wrong;
          break;
        }
    EXPECT_EQ(wrong, 0) << "pixels off at " << width << "x" << height;
  }
}

}  // namespace
