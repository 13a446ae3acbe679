/*
 * Checks the text layer at two levels: the numbers update stores for given keys, and the pixels or
 * device state after render. The picture is a plain white opaque 512 x 32 image placed in the
 * host's in-memory loader, so over black a covered pixel's grey equals the layer's opacity byte.
 * Other tests cover larger and smaller targets and a picture that cannot be loaded.
 */
#include "transitions/TextLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/Errors.h"
#include "renderers/tests/DrawingHost.h"

namespace {

// Each pair is a time in seconds from the layer's start and the value at that time.
struct Keys {
  std::vector<std::pair<float, D3DXVECTOR2>> positions;
  std::vector<std::pair<float, float>> opacities;
};

void AddKeys(CTextLayer& layer, const Keys& keys) {
  for (const auto& [time, position] : keys.positions) layer.addPositionKey(time, position);
  for (const auto& [time, opacity] : keys.opacities) layer.addOpacityKey(time, opacity);
}

// The left edge travels from -400, where 112 of the 512 columns are visible, to 640, just past the
// right border. The fade runs only over the last three seconds.
const Keys kIntroText1 = {{{1, {-400, 400}}, {8, {640, 400}}}, {{1, 1}, {5, 1}, {8, 0}}};
const Keys kCredsCode = {{{25, {-400, 350}}, {35, {640, 350}}}, {{25, 1}, {32, 1}, {35, 0}}};

class TextLayerTest : public ::testing::Test {
 protected:
  explicit TextLayerTest(UINT width = 640, UINT height = 480) : host_(width, height) {}
  // A fatal failure here keeps the test body from running, so no layer is built without a device.
  void SetUp() override {
    ASSERT_TRUE(host_.Ready()) << "no Direct3D device and render targets (is DISPLAY set?)";
    host_.loader.files["gfx/white.tga"] = MakeTga(512, 32, std::vector<DWORD>(512 * 32, 0xFFFFFFFFu));
  }
  // The picture drawn over black at `t`.
  std::vector<DWORD> FrameAt(CTextLayer& layer, DWORD t) {
    // The layer blends without clearing, so the target must be black first or the previous frame
    // would show through.
    host_.Fill(0);
    EXPECT_TRUE(layer.update(t));
    EXPECT_TRUE(layer.render());
    return host_.gl.ReadBack();
  }
  DrawingHost host_;
};

// At 7000 ms, x is 6/7 of the way from -400 to 640, and opacity is 2/3 of the way from 1 to 0,
// giving 255 / 3 = 85. At 161100 ms the key time is 33.1 s: opacity is 1.9 / 3, and 255 times that
// is about 161.5, which float arithmetic leaves just low enough to round to 161.
TEST_F(TextLayerTest, PositionAndOpacityFromTheKeys) {
  const struct {
    const Keys* keys;
    DWORD start, end, t;
    float x, y;
    DWORD opacity;
  } cases[] = {
      {&kIntroText1, 0, 22500, 0, -400, 400, 255},      // before the first key
      {&kIntroText1, 0, 22500, 1000, -400, 400, 255},   // at it
      {&kIntroText1, 0, 22500, 4500, 120, 400, 255},    // halfway
      {&kIntroText1, 0, 22500, 7000, 491.42865f, 400, 85},  // a third opaque
      {&kIntroText1, 0, 22500, 8000, 640, 400, 0},      // at the last key
      {&kIntroText1, 0, 22500, 22500, 640, 400, 0},     // after it
      {&kCredsCode, 128000, 161100, 161100, 442.40027f, 350, 161},  // the span ends before the keys
      {&kCredsCode, 128000, 161100, 152000, -400, 350, 255},
      {&kCredsCode, 128000, 161100, 153000, -399.99982f, 350, 255},  // s lands just above 25
  };
  for (const auto& c : cases) {
    // A fresh layer for each case, because keys can only be added.
    CTextLayer layer("t_text", c.start, c.end, "gfx/white.tga");
    AddKeys(layer, *c.keys);
    ASSERT_TRUE(layer.update(c.t));
    EXPECT_FLOAT_EQ(layer.world._41, c.x) << c.t;
    // The world matrix has y pointing up, hence the sign change.
    EXPECT_FLOAT_EQ(layer.world._42, -c.y) << c.t;
    EXPECT_EQ(layer.renderState.textureFactor, c.opacity * 0x01010101u) << c.t;
  }
}

// With no position keys x and y stay 0, and the negated zero still compares equal to 0. An opacity
// of 0.5 gives 127.5, which rounds up to 128.
TEST_F(TextLayerTest, WithoutKeysAtTheTopLeftOpaqueAndOutOfRangeOpacitiesClamped) {
  const struct {
    std::vector<std::pair<float, float>> opacities;
    DWORD opacity;
  } cases[] = {{{}, 255}, {{{0, 1.5f}}, 255}, {{{0, -0.5f}}, 0}, {{{0, 0.5f}}, 128}};
  for (const auto& c : cases) {
    CTextLayer layer("t_text", 0, 1000, "gfx/white.tga");
    AddKeys(layer, Keys{{}, c.opacities});
    ASSERT_TRUE(layer.update(500));
    EXPECT_EQ(layer.world._41, 0.0f);
    EXPECT_EQ(layer.world._42, 0.0f);
    EXPECT_EQ(layer.renderState.textureFactor, c.opacity * 0x01010101u);
  }
}

TEST_F(TextLayerTest, ThePictureStandsAtItsKeyPositionWithItsOpacity) {
  CTextLayer layer("t_intro_text1", 0, 22500, "gfx/white.tga");
  AddKeys(layer, kIntroText1);
  const struct {
    DWORD t;
    int left, right;  // first and one past the last covered column
    // At 500 ms the picture spans -400 to 112 and is cut at the left border; at 7000 ms it starts
    // at about 491.43 and runs off the right one.
    int grey;
  } frames[] = {{500, 0, 112, 255}, {4500, 120, 632, 255}, {7000, 492, 640, 85}};
  for (const auto& frame : frames) {
    const std::vector<DWORD> shown = FrameAt(layer, frame.t);
    ASSERT_EQ(shown.size(), 640u * 480u);
    // The first and last of the 32 picture rows when the top is at 400.
    for (const int y : {400, 431}) {
      for (int x = 0; x < 640; ++x) {
        const bool inside = x >= frame.left && x < frame.right;
        const int got = Channel(shown[y * 640 + x], 8);
        if (inside) {
          // Blending may round by one step; outside the picture the black must be exact.
          ASSERT_NEAR(got, frame.grey, 1) << "t " << frame.t << " x " << x << " y " << y;
        } else {
          ASSERT_EQ(got, 0) << "t " << frame.t << " x " << x << " y " << y;
        }
      }
    }
    // The rows directly above and below, sampled at a column the picture covers, must stay black.
    for (const int y : {399, 432}) EXPECT_EQ(shown[y * 640 + std::min(frame.left + 10, 639)], 0u) << y;
  }
}

class TextLayerAt1024 : public TextLayerTest {
 protected:
  TextLayerAt1024() : TextLayerTest(1024, 768) {}
};

// Scaled by 1024 / 640, the 512 columns become 819.2, so either 819 or 820 may be covered. No keys
// are added, which leaves the picture in the top left corner, where row 10 and column 100 cross
// it.
TEST_F(TextLayerAt1024, A512PixelPictureKeepsItsShareOfTheScreen) {
  CTextLayer layer("t_text", 0, 1000, "gfx/white.tga");
  const std::vector<DWORD> shown = FrameAt(layer, 0);
  ASSERT_EQ(shown.size(), 1024u * 768u);
  const auto row = shown.begin() + 10 * 1024;
  const auto covered = std::count_if(row, row + 1024, [](DWORD p) { return p != 0; });
  EXPECT_GE(covered, 819);
  EXPECT_LE(covered, 820);
  // Row 51 is left out because the lower edge falls within it.
  const auto column = [&](int y) { return shown[y * 1024 + 100] != 0; };
  EXPECT_TRUE(column(50) && !column(52)) << "32 picture rows cover 51.2 screen rows";
}

// The 512 x 32 picture keeps its share of the screen: 1:1 at 640 x 480,
// magnified above, minified below, where alone it needs a mip filter.
TEST(TextLayerMipFilter, OnlyAMinifiedPictureIsSampledWithAMipFilter) {
  const struct {
    UINT width, height;
    DWORD filter;
  } cases[] = {{320, 240, D3DTEXF_LINEAR}, {640, 480, D3DTEXF_NONE}, {1024, 768, D3DTEXF_NONE}};
  for (const auto& c : cases) {
    DrawingHost host(c.width, c.height);
    ASSERT_TRUE(host.Ready()) << "no Direct3D device and render targets (is DISPLAY set?)";
    host.loader.files["gfx/white.tga"] = MakeTga(512, 32, std::vector<DWORD>(512 * 32, 0xFFFFFFFFu));
    CTextLayer layer("t_text", 0, 1000, "gfx/white.tga");
    ASSERT_TRUE(layer.update(0));
    ASSERT_TRUE(layer.render());
    DWORD used = 0;
    // Reads the filter back from the device, which also shows that render applied the state it
    // chose.
    host.Device()->GetTextureStageState(0, D3DTSS_MIPFILTER, &used);
    EXPECT_EQ(used, c.filter) << c.width << " x " << c.height;
  }
}

// SetUp registers only gfx/white.tga, so this load fails and the constructor must throw before the
// next statement is reached.
TEST_F(TextLayerTest, AMissingPictureThrowsWithItsName) {
  try {
    CTextLayer layer("t_intro_text1", 0, 22500, "gfx/intro_text1b.tga");
    ADD_FAILURE() << "loaded";
  } catch (const CZEK_Exception& error) {
    EXPECT_EQ(error.GetMessage(), "unable to load texture: gfx/intro_text1b.tga");
  }
}

}  // namespace
