/*
 * Compares the cross-fade's opacity ramp, pixels and call order with expected values, on a real
 * Direct3D device. Each test builds a transition, adds the outgoing renderer and then the incoming
 * one, and calls start, update and render in that order. FrameAt paints both targets in marker
 * colours before a frame and returns what the back buffer shows afterwards. Expected pixels come
 * from drawing the outgoing picture alone, or from Bilinear, which repeats the device's filtering
 * in software. The call order is read from a log that the test layers share.
 */
#include "transitions/CrossFadeTransition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/Textures.h"
#include "renderers/PictureRenderer.h"
#include "renderers/tests/DrawingHost.h"
#include "transitions/tests/TestLayers.h"

namespace {

TEST(CrossFadeOpacity, RisesFrom0To255AndIsTruncated) {
  // Expected values follow (t - start) * 255 / (end - start) with the fraction dropped: over 1000
  // ms, 1 ms gives 0.255 and so 0, 4 ms gives 1.02 and so 1, and the middle gives 127.5 and so
  // 127.
  const struct {
    DWORD start, end, t, opacity;
  } cases[] = {
      {1000, 2000, 1000, 0},   {1000, 2000, 1001, 0},   {1000, 2000, 1004, 1},
      {1000, 2000, 1500, 127}, {1000, 2000, 2000, 255}, {0, 3000, 1500, 127},
      {5000, 5000, 5000, 255},  // a span that ends where it starts shows the incoming layer
  };
  for (const auto& c : cases)
    EXPECT_EQ(CrossFadeOpacity(c.t, c.start, c.end), c.opacity) << c.start << "-" << c.end << " at " << c.t;
}

// A picture whose neighbouring texels differ in every channel.
std::vector<DWORD> FinePattern(int width, int height) {
  std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
  // Red moves by 97 (mod 256) per column and blue alternates between 20 and 220, so sampling one
  // texel off changes the result strongly. Texel (0, 0) is red 0, green 0, blue 20; texel (1, 0)
  // is red 97, green 31, blue 220.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[y * width + x] = 0xFF000000u | (static_cast<DWORD>((x * 97 + y * 13) & 0xFF) << 16) |
                              (static_cast<DWORD>((x * 31 ^ y * 57) & 0xFF) << 8) |
                              static_cast<DWORD>(((x + y) % 2) * 200 + 20);
  return pixels;
}

class CrossFadeTest : public ::testing::Test {
 protected:
  explicit CrossFadeTest(UINT width = 640, UINT height = 480) : host_(width, height) {}
  void SetUp() override {
    // A fatal failure here also keeps the test body from running, so the bodies can use the device
    // without checking again.
    ASSERT_TRUE(host_.Ready()) << "no Direct3D device and render targets (is DISPLAY set?)";
    // The transition's constructor throws when this file is absent, so it must be in the loader
    // before a test builds a CCrossFadeTransition.
    ASSERT_TRUE(AddScreenShaderFile(host_.loader));
    host_.loader.files["gfx/pattern.tga"] = MakeTga(512, 256, FinePattern(512, 256));
  }
  // Fills the off-screen target, so that a missing clear shows.
  void FillOffScreen(D3DCOLOR color) {
    SetTextureTarget(host_.Device(), g_crossFadeTarget, g_crossFadeDepth);
    host_.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0);
    // Clear acts on whichever target is bound, so the back buffer has to be bound again before the
    // fade draws.
    host_.Device()->SetRenderTarget(g_backBuffer, g_backDepth);
  }
  // The back buffer starts red and the off-screen target green, so a pixel that the fade fails to
  // clear or cover keeps a colour that gives it away. The check on render is an EXPECT because
  // ASSERT macros can't be used in a function that returns a value.
  std::vector<DWORD> FrameAt(CCrossFadeTransition& fade, DWORD t) {
    host_.Fill(0x00FF0000);
    FillOffScreen(0x0000FF00);
    fade.update(t);
    EXPECT_TRUE(fade.render());
    return host_.gl.ReadBack();
  }
  DrawingHost host_;
  // The test layers hold a reference to this list, so the calls of several layers land in one
  // sequence. As a fixture member it outlives the layers, which are locals of the test bodies.
  std::vector<std::string> log_;
};

TEST_F(CrossFadeTest, FadesFromThePictureToTheClearedOffScreenTarget) {
  CPictureRenderer picture("r_pattern", "gfx/pattern.tga");
  TestRenderer nothing(log_, "r_nothing");
  TestOverlay overlay(log_, "p_white");
  // A rectangle with some width is what makes the overlay paint; the default empty one only logs.
  overlay.white = D3DRECT{0, 0, 16, 16};
  // The outgoing layer alone, as the reference.
  host_.Fill(0);
  picture.render(nullptr, nullptr, nullptr);
  const std::vector<DWORD> outgoing = host_.gl.ReadBack();

  CCrossFadeTransition fade("t_pattern_to_nothing", 1000, 2000);
  fade.addRenderer(&picture, true, true);
  fade.addRenderer(&nothing, true, true);
  fade.overlays.push_back(&overlay);
  ASSERT_TRUE(fade.start());
  const struct {
    DWORD t;
    int opacity;
  } frames[] = {{1000, 0}, {1500, 127}, {2000, 255}};
  for (const auto& frame : frames) {
    const std::vector<DWORD> shown = FrameAt(fade, frame.t);
    ASSERT_EQ(shown.size(), outgoing.size());
    // The largest error is collected and checked once per frame, since a wrong blend could
    // otherwise report up to 921600 separate failures.
    int worst = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const DWORD p = shown[y * 640 + x];
        if (x < 16 && y < 16) {
          EXPECT_EQ(p, 0x00FFFFFFu) << "the overlay at full strength on top, at " << frame.t;
          continue;
        }
        // incoming (black, the off-screen clear) * a + outgoing * (255 - a)
        for (const int shift : {0, 8, 16}) {
          // The incoming layer is black, so its term drops out. At opacity 127 an outgoing channel
          // of 200 becomes 200 * 128 / 255 = 100. The device may round differently from this
          // integer division, hence the tolerance of one level.
          const int expected = Channel(outgoing[y * 640 + x], shift) * (255 - frame.opacity) / 255;
          worst = std::max(worst, std::abs(Channel(p, shift) - expected));
        }
      }
    EXPECT_LE(worst, 1) << "at " << frame.t;
  }
  EXPECT_EQ(overlay.name, "p_white");
  // GetSurfaceLevel adds a reference, which is released at once so that the test doesn't leak it.
  // The pointer is only compared afterwards, and the texture keeps its surface alive.
  EXPECT_EQ(nothing.lastTarget, [] {
    IDirect3DSurface8* surface = nullptr;
    g_crossFadeTarget->GetSurfaceLevel(0, &surface);
    surface->Release();
    return surface;
  }()) << "the incoming layer is given the off-screen surface";
}

// One channel of `image` (w x h) sampled at (u, v) with linear filtering and
// wrap addressing.
double Bilinear(const std::vector<int>& image, int w, int h, double u, double v) {
  // Texel centres lie at (i + 0.5) / w, hence the half texel taken off. At u = 0, tx is -0.5, so
  // the result is half texel -1, which wraps to the last column, and half texel 0.
  const double tx = u * w - 0.5, ty = v * h - 0.5;
  const double fx = std::floor(tx), fy = std::floor(ty);
  const double ax = tx - fx, ay = ty - fy;
  auto at = [&](double x, double y) {
    // The remainder of a negative number is negative in C++, so w is added before the second
    // remainder: for w = 512, -1 becomes 511.
    const int ix = ((static_cast<int>(x) % w) + w) % w, iy = ((static_cast<int>(y) % h) + h) % h;
    return static_cast<double>(image[iy * w + ix]);
  };
  return (1 - ay) * ((1 - ax) * at(fx, fy) + ax * at(fx + 1, fy)) +
         ay * ((1 - ax) * at(fx, fy + 1) + ax * at(fx + 1, fy + 1));
}

// At 640 x 480 the incoming layer is drawn into the 1024 x 512 target (the
// picture quad there shifted by one pixel of 640 x 480) and shown scaled down
// with linear filtering across the whole texture. Pixel i is sampled at
// coordinate i / size: the device's pixel centres lie on whole coordinates.
TEST_F(CrossFadeTest, TheIncomingLayerComesFromThePowerOfTwoTargetScaledDown) {
  TestRenderer nothing(log_, "r_nothing");
  CPictureRenderer picture("r_pattern", "gfx/pattern.tga");
  CCrossFadeTransition fade("t_nothing_to_pattern", 0, 1000);
  fade.addRenderer(&nothing, true, true);
  fade.addRenderer(&picture, true, true);
  ASSERT_TRUE(fade.start());
  // Time 1000 is the end of the span, where the opacity is 255, so only the incoming layer counts
  // in this frame.
  const std::vector<DWORD> shown = FrameAt(fade, 1000);
  ASSERT_EQ(shown.size(), 640u * 480u);

  const std::vector<DWORD> pattern = FinePattern(512, 256);
  int worst = 0;
  double total = 0;
  for (const int shift : {0, 8, 16}) {
    std::vector<int> source(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) source[i] = Channel(pattern[i], shift);
    // First sampling, from the pattern into the off-screen target, rounded to whole levels before
    // the second one reads it. Column 512 has u = 0.5 + 1/640, so tx is 256.3: 0.7 of texel 256
    // plus 0.3 of texel 257.
    std::vector<int> offScreen(1024 * 512);
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 1024; ++x)
        offScreen[y * 1024 + x] = static_cast<int>(
            std::lround(Bilinear(source, 512, 256, x / 1024.0 + 1.0 / 640, y / 512.0 + 1.0 / 480)));
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        // Second sampling, from the target to the screen. Column 320 falls at 511.5 in the target,
        // halfway between columns 511 and 512.
        const double expected = Bilinear(offScreen, 1024, 512, x / 640.0, y / 480.0);
        const double error = std::abs(Channel(shown[y * 640 + x], shift) - expected);
        worst = std::max(worst, static_cast<int>(std::lround(error)));
        total += error;
      }
  }
  // Both samplings weigh texels in steps of 1/256, and neighbouring texels of
  // the pattern differ by up to 200 levels.
  EXPECT_LE(worst, 6);
  // The mean is held tighter than the worst case, because a small shift of the whole picture would
  // raise it even where single pixels stay within their limit.
  EXPECT_LE(total / (640 * 480 * 3), 1.0);
}

TEST_F(CrossFadeTest, OrderOfCallsAndAThirdRendererMakesItDrawNothing) {
  TestRenderer out(log_, "r_out"), in(log_, "r_in"), extra(log_, "r_extra");
  TestOverlay ownOut(log_, "p_out"), ownIn(log_, "p_in"), mine(log_, "p_mine");
  out.overlays.push_back(&ownOut);
  in.overlays.push_back(&ownIn);
  CCrossFadeTransition fade("t_out_to_in", 100, 600);
  fade.addRenderer(&out, true, true);
  fade.addRenderer(&in, true, true);
  fade.overlays.push_back(&mine);
  ASSERT_TRUE(fade.start());
  EXPECT_TRUE(fade.update(350));
  EXPECT_TRUE(fade.render());
  // The transition's own overlay is prepared first but updated and drawn last, on top of the
  // finished blend. p_in gets 1024x512 because it is drawn with its renderer into the off-screen
  // target, before the fade scales it down.
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "overlay prepare p_mine", "prepare r_out", "overlay prepare p_out",
                      "prepare r_in", "overlay prepare p_in",
                      "update r_out 350", "update r_in 350", "overlay update p_out 350",
                      "overlay update p_in 350", "overlay update p_mine 350", "render r_out",
                      "overlay p_out 640x480", "render r_in", "overlay p_in 1024x512",
                      "overlay p_mine 640x480"}));
  EXPECT_EQ(fade.lastTimeMs, 350u);

  log_.clear();
  // The transition has already started and drawn a frame, so this shows that the number of
  // renderers is checked on each later call too.
  fade.addRenderer(&extra, true, true);
  host_.Fill(0x00FF0000);
  EXPECT_FALSE(fade.update(400));
  EXPECT_EQ(fade.lastTimeMs, 400u) << "the time is stored first";
  EXPECT_FALSE(fade.render());
  EXPECT_TRUE(log_.empty());
  const std::vector<DWORD> shown = host_.gl.ReadBack();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 0x00FF0000u), 640 * 480) << "not even cleared";
}

TEST_F(CrossFadeTest, AMissingShaderFileThrowsTheLiteral) {
  host_.loader.files.erase("shaders\\ScreenSpaceTexture.vso");
  try {
    CCrossFadeTransition fade("t_x_to_y", 0, 100);
    ADD_FAILURE() << "constructed";
  } catch (const char* text) {
    // What is thrown is a plain character pointer, which a handler for std::exception would not
    // catch. The text is compared, not the address.
    EXPECT_STREQ(text, "unable to create vertex shader..");
  }
}

}  // namespace
