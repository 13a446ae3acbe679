/*
 * Checks how an overlay turns the music's spectrum into a grey level and adds its picture to the
 * frame at that strength. NextGrey reduces a range of bands to one level, stores it in a ring of
 * ten and scales the ring's mean, so a loud frame takes effect gradually. Render reads the
 * spectrum through the global g_spectrum, where null means that the music is off.
 */
#include "renderers/PictureOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "music/Music.h"
#include "renderers/tests/DrawingHost.h"

namespace {

// A spectrum whose bands firstBin..endBin-1 all hold `value`.
std::vector<float> Bands(float value) {
  std::vector<float> spectrum(512, 0.0f);
  // Bands 10 to 19 are the range that the drawing and grey tests give their overlays as 10 and 20;
  // the others stay 0.
  std::fill(spectrum.begin() + 10, spectrum.begin() + 20, value);
  return spectrum;
}

class OverlayTest : public ::testing::Test {
 protected:
  OverlayTest() : host_(64, 48) {
    host_.loader.files["gfx\\overlay1.jpg"] = MakeTga(4, 4, std::vector<DWORD>(16, 0xFF646464u));
  }
  // g_spectrum may point into a vector local to the test body, so it is cleared even when an
  // assertion ended the test early.
  ~OverlayTest() override { g_spectrum = nullptr; }
  DrawingHost host_;
};

TEST_F(OverlayTest, GreyFromTheRingOfTenLevels) {
  REQUIRE_HOST(host_);
  CPictureOverlay overlay("p_overlay1", "gfx\\overlay1.jpg", 10, 20, 300.0f, 0.0f);
  // Ten bands of 1.1 sum to 11, and the divisor is one more than the number of bands.
  const std::vector<float> silence = Bands(0.0f), loud = Bands(1.1f);  // 11 / 11 = level 1
  EXPECT_EQ(overlay.NextGrey(nullptr), 0u) << "music off";
  EXPECT_EQ(overlay.levelIndex, 0) << "music off leaves the ring alone";
  EXPECT_EQ(overlay.NextGrey(silence.data()), 0u);
  EXPECT_EQ(overlay.NextGrey(loud.data()), 30u) << "a tenth of 1 * 300";
  // Calls three to nine fill slots 2 to 8, which leaves the index on the last slot.
  for (int frame = 3; frame < 10; ++frame) overlay.NextGrey(loud.data());
  EXPECT_EQ(overlay.levelIndex, 9);
  EXPECT_EQ(overlay.NextGrey(loud.data()), 255u) << "nine loud of ten: 270, clamped";
  EXPECT_EQ(overlay.levelIndex, 0) << "wraps from 9 to 0";
  EXPECT_FLOAT_EQ(overlay.levels[0], 0.0f) << "the silent frame is still in the ring";
}

TEST_F(OverlayTest, BaseLevelBelowZeroGivesZeroAndLargeSumsGive255) {
  REQUIRE_HOST(host_);
  const struct {
    float baseLevel;
    float band;
    bool music;
    DWORD grey;
  } cases[] = {
      {-5.0f, 0.0f, false, 0}, {-5.0f, 0.2f, true, 0}, {0.5f, 0.0f, false, 150},
      {2.0f, 0.0f, false, 255}, {0.0f, 1e6f, true, 255},
  };
  // Each case gets a new overlay because the ring would carry levels over. A base of -5 times 300
  // is -1500, which must be cut to 0 before it becomes an unsigned DWORD; a base of 2 gives 600,
  // cut to 255.
  for (const auto& c : cases) {
    CPictureOverlay overlay("p_overlay1", "gfx\\overlay1.jpg", 10, 20, 300.0f, c.baseLevel);
    const std::vector<float> spectrum = Bands(c.band);
    EXPECT_EQ(overlay.NextGrey(c.music ? spectrum.data() : nullptr), c.grey)
        << c.baseLevel << " " << c.band;
  }
}

TEST_F(OverlayTest, MusicOffLeavesTheFrameAndFullStrengthAddsThePicture) {
  REQUIRE_HOST(host_);
  CPictureOverlay overlay("p_overlay1", "gfx\\overlay1.jpg", 10, 20, 300.0f, 0.0f);
  const DWORD before = 0x000A141E;  // 10, 20, 30
  host_.Fill(before);
  g_spectrum = nullptr;
  EXPECT_TRUE(overlay.render(nullptr, nullptr, 64, 48));
  std::vector<DWORD> shown = host_.gl.ReadBack();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), before), 64 * 48);

  // Loud enough for one frame to reach full strength: 1000 / 11 is about 90.9, a tenth of that
  // times 300 is about 2727, clamped to 255.
  std::vector<float> loud = Bands(100.0f);
  g_spectrum = loud.data();
  EXPECT_TRUE(overlay.render(nullptr, nullptr, 64, 48));
  shown = host_.gl.ReadBack();
  // 10, 20 and 30 become 110, 120 and 130, which are 6E, 78 and 82 in hexadecimal.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 0x006E7882u), 64 * 48) << "100 added to each channel";
}

TEST_F(OverlayTest, AMissingPictureThrowsTheTextWithItsName) {
  REQUIRE_HOST(host_);
  // The overlay throws a bare std::string, unlike CPictureRenderer, which throws a CZEK_Exception,
  // so the catch clause must name that type.
  try {
    CPictureOverlay overlay("p_overlay2", "gfx\\overlay2.jpg", 50, 60, 300.0f, 0.0f);
    ADD_FAILURE() << "loaded";
  } catch (const std::string& text) {
    EXPECT_EQ(text, "unable to load texture: gfx\\overlay2.jpg");
  }
}

}  // namespace
