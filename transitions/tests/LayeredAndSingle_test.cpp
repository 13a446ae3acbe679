/*
 * Checks how the layered and single transitions clear, draw and order their renderers and overlays
 * on a small back buffer. The pixel tests use two drawing functions as layers: the first leaves
 * colour on the left and the nearest depth everywhere, the second draws on the right at middle
 * depth. One pixel from each half then tells whether colour and depth were cleared in between. The
 * remaining tests read the log shared by the test layers to see which calls were made and in what
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "renderers/tests/DrawingHost.h"
#include "transitions/LayeredTransition.h"
#include "transitions/SingleTransition.h"
#include "transitions/tests/TestLayers.h"

namespace {

constexpr UINT kWidth = 64, kHeight = 48;

// Left half red, and the whole depth buffer at 0 (nearest).
void RedLeftHalfNearDepth(IDirect3DDevice8* device) {
  const D3DRECT left{0, 0, kWidth / 2, kHeight};
  device->Clear(1, &left, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
  // Without a rectangle the clear covers the whole buffer, so the right half gets depth 0 as well,
  // which is where the second layer draws.
  device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0);
}

// A green right half at depth 0.5, drawn only where the depth buffer is farther.
void GreenRightHalfAtMidDepth(IDirect3DDevice8* device) {
  // The members must stay in this order, since D3DFVF_XYZRHW | D3DFVF_DIFFUSE tells the device to
  // read position, rhw and then colour. With rhw given, x and y are already screen pixels and no
  // matrix is applied.
  struct Vertex {
    float x, y, z, rhw;
    D3DCOLOR color;
  };
  const float l = kWidth / 2.0f, r = kWidth, b = kHeight;
  const Vertex quad[4] = {{l, 0, 0.5f, 1, 0xFF00FF00}, {r, 0, 0.5f, 1, 0xFF00FF00},
                          {l, b, 0.5f, 1, 0xFF00FF00}, {r, b, 0.5f, 1, 0xFF00FF00}};
  RenderStateSet states;
  states.Init();
  states.lighting = FALSE;
  // Without culling, the strip shows whichever way its triangles wind.
  states.cullMode = D3DCULL_NONE;
  // Scenes don't nest in Direct3D, so this has to be called while none is open, both as a
  // renderer's draw function and directly from a test.
  device->BeginScene();
  PublishedServices().stateManager->Apply(states);
  device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
  device->EndScene();
}

class TransitionTest : public ::testing::Test {
 protected:
  TransitionTest() : host_(kWidth, kHeight) {}
  void SetUp() override { ASSERT_TRUE(host_.Ready()) << "no Direct3D device (is DISPLAY set?)"; }
  DWORD At(const std::vector<DWORD>& shown, UINT x, UINT y) { return shown[y * kWidth + x]; }
  DrawingHost host_;
  std::vector<std::string> log_;
};

// The second layer's flags decide whether the first layer's colour and depth
// survive under it.
TEST_F(TransitionTest, LayeredClearsBeforeEachRendererAsItsFlagsSay) {
  // Both flags are set for the first layer, so its clear is what leaves the right half black. With
  // the depth kept at 0, a quad at 0.5 is not nearer and stays hidden; with the depth reset it
  // passes. Clearing the colour again wipes the red on the left.
  const struct {
    bool clearTarget, clearDepth;
    DWORD left, right;
  } cases[] = {
      {false, true, 0x00FF0000, 0x0000FF00},  // colour kept, depth reset
      {false, false, 0x00FF0000, 0x00000000},  // depth 0 hides the green
      {true, true, 0x00000000, 0x0000FF00},
  };
  for (const auto& c : cases) {
    TestRenderer first(log_, "r_first"), second(log_, "r_second");
    first.draw = RedLeftHalfNearDepth;
    second.draw = GreenRightHalfAtMidDepth;
    CLayeredTransition layered("t_layers", 0, 1000);
    layered.addRenderer(&first, true, true);
    layered.addRenderer(&second, c.clearTarget, c.clearDepth);
    ASSERT_TRUE(layered.start());
    // Blue is in none of the expected values, so it would show up if the first layer's clear were
    // left out.
    host_.Fill(0x000000FF);
    ASSERT_TRUE(layered.update(10));
    ASSERT_TRUE(layered.render());
    const std::vector<DWORD> shown = host_.gl.ReadBack();
    EXPECT_EQ(At(shown, 8, 24), c.left) << c.clearTarget << c.clearDepth;
    EXPECT_EQ(At(shown, 56, 24), c.right) << c.clearTarget << c.clearDepth;
  }
}

// Renderer i's overlay j is skipped when renderer i - 1 holds the same object
// at position j and has at least as many overlays.
TEST_F(TransitionTest, LayeredDrawsAnOverlaySharedAtTheSamePositionOnce) {
  TestOverlay a(log_, "a"), b(log_, "b"), c(log_, "c");
  // In the first case position 0 holds a in both lists and is skipped, while c differs from b and
  // is drawn. In the third, a is at position 0 in both, but the first list has one overlay against
  // two, so a is drawn again.
  const struct {
    std::vector<COverlay*> first, second;
    std::vector<std::string> drawn;
  } cases[] = {
      {{&a, &b}, {&a, &c}, {"a", "b", "c"}},
      {{&a, &b}, {&b, &a}, {"a", "b", "b", "a"}},  // same objects, other positions
      {{&a}, {&a, &b}, {"a", "a", "b"}},           // the list before is shorter
      {{&a, &b, &c}, {&a, &b}, {"a", "b", "c"}},
  };
  for (const auto& k : cases) {
    TestRenderer first(log_, "r_first"), second(log_, "r_second");
    first.overlays = k.first;
    second.overlays = k.second;
    CLayeredTransition layered("t_layers", 0, 1000);
    layered.addRenderer(&first, false, false);
    layered.addRenderer(&second, false, false);
    // The log is shared by all cases, and the checks on its first two entries need it to start
    // empty.
    log_.clear();
    ASSERT_TRUE(layered.render());
    std::vector<std::string> drawn;
    // Render lines look like "overlay a 64x48", so the one-letter name is at index 8. Prepare and
    // update lines have the same prefix, but neither call is made here.
    for (const std::string& line : log_)
      if (line.rfind("overlay ", 0) == 0) drawn.push_back(line.substr(8, 1));
    EXPECT_EQ(drawn, k.drawn);
    EXPECT_EQ(log_.front(), "render r_first") << "all renderers before any overlay";
    EXPECT_EQ(log_[1], "render r_second");
  }
}

TEST_F(TransitionTest, LayeredStopsAtAFailingRenderer) {
  TestRenderer first(log_, "r_first"), second(log_, "r_second");
  TestOverlay mine(log_, "p_mine");
  first.renderResult = false;
  first.updateResult = false;
  first.prepareResult = false;
  CLayeredTransition layered("t_layers", 0, 1000);
  layered.addRenderer(&first, false, false);
  layered.addRenderer(&second, false, false);
  layered.overlays.push_back(&mine);
  EXPECT_FALSE(layered.start());
  EXPECT_FALSE(layered.update(5));
  EXPECT_FALSE(layered.render());
  // The second renderer is missing from all three calls. p_mine appears only for prepare, because
  // its preparation comes before the renderers while its update and drawing come after them.
  EXPECT_EQ(log_, (std::vector<std::string>{"overlay prepare p_mine", "prepare r_first", "update r_first 5",
                                            "render r_first"}));
}

TEST_F(TransitionTest, SingleDrawsItsRendererThenTheOverlaysIntoTheBackBuffer) {
  TestRenderer only(log_, "r_only");
  TestOverlay own(log_, "p_own"), mine(log_, "p_mine");
  only.overlays.push_back(&own);
  CSingleTransition single("t_single", 0, 1000);
  single.addRenderer(&only, true, true);
  single.overlays.push_back(&mine);
  ASSERT_TRUE(single.start());
  // After start() the transition holds the surfaces it is expected to draw into, which are those
  // of the back buffer.
  EXPECT_EQ(single.savedTarget.get(), g_backBuffer);
  EXPECT_EQ(single.savedDepthStencil.get(), g_backDepth);
  EXPECT_TRUE(single.update(7));
  // The renderer has no draw function and the overlays have no rectangle, so only a clear inside
  // render can turn this red to black.
  host_.Fill(0x00FF0000);
  EXPECT_TRUE(single.render());
  EXPECT_EQ(only.lastTarget, g_backBuffer);
  EXPECT_EQ(log_, (std::vector<std::string>{"overlay prepare p_mine", "prepare r_only", "overlay prepare p_own",
                                            "update r_only 7", "overlay update p_own 7",
                                            "overlay update p_mine 7", "render r_only", "overlay p_own 64x48",
                                            "overlay p_mine 64x48"}));
  const std::vector<DWORD> shown = host_.gl.ReadBack();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 0u), 64 * 48) << "cleared to black";
}

TEST_F(TransitionTest, SingleWithTwoRenderersOnlyClearsForTheFirst) {
  TestRenderer first(log_, "r_first"), second(log_, "r_second");
  CSingleTransition single("t_single", 0, 1000);
  single.addRenderer(&first, false, true);  // depth only: the colour survives
  single.addRenderer(&second, true, true);
  host_.Fill(0x00FF0000);
  // Depth 0 would hide a quad at 0.5, so the quad drawn further down is visible only if render
  // resets the depth.
  host_.Device()->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0);
  // With two renderers both calls return false and reach neither renderer, yet render still
  // applies the first one's clear flags. The second one's flags are not applied, or the red on the
  // left would be gone.
  EXPECT_FALSE(single.update(3));
  EXPECT_FALSE(single.render());
  EXPECT_TRUE(log_.empty());
  GreenRightHalfAtMidDepth(host_.Device());
  const std::vector<DWORD> shown = host_.gl.ReadBack();
  EXPECT_EQ(At(shown, 8, 24), 0x00FF0000u);
  EXPECT_EQ(At(shown, 56, 24), 0x0000FF00u) << "depth was reset to 1.0";
}

}  // namespace
