/*
 * Checks the zoom blur from its arithmetic up to the finished frame. The first tests call the
 * weight and texture coordinate functions directly; the later ones build the renderer on a small
 * fake part and inspect its buffers, the time its part receives and the pixels it leaves. The
 * renderer looks its part up by name while it is constructed, so the part is registered before
 * that. Weights and corner positions are in their buffer after construction, whereas update
 * rewrites the texture coordinates, so prepare and update come before a frame is compared.
 */
#include "renderers/ZoomBlurRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "parts/PartRegistry.h"
#include "renderers/ZoomBlurCopies.h"
#include "renderers/tests/DrawingHost.h"
#include "renderers/HostServices.h"
#include "sdk/DemoPart.h"

namespace {

// A part that fills the current target with one colour and remembers the
// time it was given.
class FlatPart final : public DemoPart {
 public:
  FlatPart(const char* name, D3DCOLOR fill) : DemoPart(name), color(fill) {}
  void Destroy() override {}
  bool init() override { return true; }
  bool update(std::int32_t timeMs) override {
    lastUpdate = timeMs;
    return true;
  }
  bool render() override {
    // The device comes from the published host services, so a DrawingHost must be alive when the
    // part draws. Clear acts on whichever target the renderer has selected.
    PublishedServices().device->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0);
    return true;
  }
  bool deinit() override { return true; }
  D3DCOLOR color;
  // Starts at -1 because 0 is a valid time, so a part that was never updated can be told from one
  // updated at 0.
  std::int32_t lastUpdate = -1;
};

// Registers one part without a library for the length of a test.
class RegisteredPart {
 public:
  explicit RegisteredPart(FlatPart& part) {
    // The registry keeps a pointer to record_, so this object must outlive every lookup of the
    // part.
    record_.part = &part;
    g_partRegistry[part.name.str()] = &record_;
  }
  ~RegisteredPart() { g_partRegistry.clear(); }

 private:
  PartRecord record_;
};

TEST(ZoomBlurCopies, WeightsFallFrom85) {
  std::vector<DWORD> weights;
  for (int i = 0; i < 10; ++i) weights.push_back(ZoomBlurWeight(i, 10));
  // The weights fall in steps of 8.5 and the fraction is dropped: copy 1 has 76.5 and gets 76,
  // copy 9 has 8.5 and gets 8.
  EXPECT_EQ(weights, (std::vector<DWORD>{85, 76, 68, 59, 51, 42, 34, 25, 17, 8}));
}

// Copy i's corners lie at distance sqrt(2) * (0.5 - s) from the centre, turned
// from their place in the unchanged square by the copy's angle.
TEST(ZoomBlurCopies, ZoomAndTurnOfACopy) {
  const double pi = std::acos(-1.0);
  // Copy 9 of 10 reaches nine tenths of the full zoom and turn, 0.2 * 0.9 = 0.18 and 90 * 0.9 = 81
  // degrees; copy 8 reaches 0.16 and 72, turned the other way. Zoom and turn swing at different
  // speeds: at d = 1000 * pi the zoom is at its peak while the turn has come a quarter of its way,
  // about 20 degrees. At the last two times both are at their peak. Copy 0 never moves.
  const struct {
    DWORD d;
    int copy;
    double s;        // the zoom
    double degrees;  // the turn, counter-clockwise in (u, v)
  } cases[] = {
      {0, 9, 0.0, 0.0},
      {0, 0, 0.0, 0.0},
      {static_cast<DWORD>(1000 * pi), 0, 0.0, 0.0},
      {static_cast<DWORD>(1000 * pi), 9, 0.18, 90 * 0.9 * (0.5 - 0.5 * std::cos(1000 * pi * 0.00033333333))},
      {static_cast<DWORD>(pi / 0.00033333333), 9, 0.18 * (0.5 - 0.5 * std::cos(pi / 0.33333333)), 81.0},
      {static_cast<DWORD>(pi / 0.00033333333), 8, 0.16 * (0.5 - 0.5 * std::cos(pi / 0.33333333)), -72.0},
  };
  for (const auto& c : cases) {
    const std::vector<TexCoord> all = ZoomBlurTexCoords(c.d, 10, 1000.0f, 0.2f);
    ASSERT_EQ(all.size(), 40u);
    const TexCoord unturned[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
      const TexCoord& got = all[c.copy * 4 + k];
      const double x = got.u - 0.5, y = got.v - 0.5;
      // A zoom of 0.18 brings a corner from about 0.707 to about 0.453 from the centre. The
      // tolerance leaves room for float rounding and for d, which is cut to whole milliseconds.
      EXPECT_NEAR(std::hypot(x, y), std::sqrt(2.0) * (0.5 - c.s), 2e-3) << c.d << " copy " << c.copy;
      const double from = std::atan2(unturned[k].v - 0.5, unturned[k].u - 0.5);
      double turn = (std::atan2(y, x) - from) * 180 / pi;
      // atan2 jumps at 180 degrees, so the difference can be off by a full turn. Corner 0 stands
      // at -135; turned by -72 it reads 153, the difference is 288, and remainder brings it back
      // to -72.
      turn = std::remainder(turn, 360.0);
      EXPECT_NEAR(turn, c.degrees, 0.2) << c.d << " copy " << c.copy << " corner " << k;
    }
  }
}

TEST(ZoomBlurRenderer, BuildsTheCopiesWithTheirWeights) {
  DrawingHost host(64, 48);
  REQUIRE_HOST(host);
  FlatPart part("e_drev", 0xFF000000);
  RegisteredPart registered(part);
  CZoomBlurRenderer renderer("r_drev", "e_drev", 10, 0, 1000.0f, 0.2f, false, 0);
  // Constructing the renderer already counts it as a user of the part.
  EXPECT_EQ(part.useCount, 1);
  EXPECT_EQ(renderer.vertexCount, 40);
  ASSERT_TRUE(renderer.quadVertices->buffer && renderer.quadIndices->buffer && renderer.texCoords);
  BYTE* bytes = nullptr;
  ASSERT_EQ(renderer.quadVertices->buffer->Lock(0, 0, &bytes, D3DLOCK_READONLY), D3D_OK);
  std::vector<ZoomBlurVertex> vertices(40);
  std::memcpy(vertices.data(), bytes, 40 * sizeof(ZoomBlurVertex));
  renderer.quadVertices->buffer->Unlock();
  const DWORD weights[10] = {85, 76, 68, 59, 51, 42, 34, 25, 17, 8};
  const float corners[4][2] = {{-5, 5}, {5, 5}, {5, -5}, {-5, -5}};
  for (int i = 0; i < 40; ++i) {
    // i / 4 is the copy and i % 4 its corner, clockwise from the top left. The weight sits in the
    // alpha byte and the colour bytes stay 0, so vertex 39 holds 0x08000000.
    EXPECT_EQ(vertices[i].color, weights[i / 4] << 24) << i;
    EXPECT_EQ(vertices[i].x, corners[i % 4][0]) << i;
    EXPECT_EQ(vertices[i].y, corners[i % 4][1]) << i;
  }
  ASSERT_EQ(renderer.quadIndices->buffer->Lock(0, 0, &bytes, D3DLOCK_READONLY), D3D_OK);
  std::vector<std::uint16_t> indices(60);
  std::memcpy(indices.data(), bytes, 60 * sizeof(std::uint16_t));
  renderer.quadIndices->buffer->Unlock();
  // Only the last copy's six indices are compared. Its vertices start at 9 * 4 = 36, and the two
  // triangles use corners 0, 2, 3 and 0, 1, 2, so a wrong offset per copy would show here.
  EXPECT_EQ(std::vector<std::uint16_t>(indices.begin() + 54, indices.end()),
            (std::vector<std::uint16_t>{36, 38, 39, 36, 37, 38}));
}

// At time 0 every copy is the unchanged picture, so the weights add up to
// 465/255 of the part's colour, clipped.
TEST(ZoomBlurRenderer, AtTimeZeroAFlatColourShowsAtTheSumOfTheWeights) {
  DrawingHost host(320, 240);
  REQUIRE_HOST(host);
  FlatPart part("e_drev", 0xFF3C64C8);  // 60, 100, 200
  RegisteredPart registered(part);
  CZoomBlurRenderer renderer("r_drev", "e_drev", 10, 0, 1000.0f, 0.2f, false, 0);
  ASSERT_TRUE(renderer.prepare());
  ASSERT_TRUE(renderer.update(0));
  EXPECT_EQ(part.lastUpdate, 0);
  // The copies are added to what the target already holds, so it must be black for the sum to be
  // the picture alone.
  host.Fill(0);
  ASSERT_TRUE(renderer.render(g_backBuffer, g_backDepth, &g_screenViewport));
  const std::vector<DWORD> shown = host.gl.ReadBack();
  ASSERT_EQ(shown.size(), 320u * 240u);
  // The order is blue, green, red, to match the shift 8 * c below. Blue would reach 364 and is
  // clipped to 255; green becomes 182 and red 109.
  const int expected[3] = {std::min(255, 200 * 465 / 255), std::min(255, 100 * 465 / 255),
                           std::min(255, 60 * 465 / 255)};
  int worst = 0;
  for (const DWORD p : shown)
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(Channel(p, 8 * c) - expected[c]));
  // Each of the ten added copies can be rounded to a whole colour step, so a small deviation may
  // build up.
  EXPECT_LE(worst, 5);
}

// The frozen renderer computes its copies for freezeTime in every frame, but
// its part sees the real time.
TEST(ZoomBlurRenderer, FrozenShowsTheSameCopiesWhileThePartGetsTheRealTime) {
  DrawingHost host(64, 48);
  REQUIRE_HOST(host);
  FlatPart part("e_blob2", 0xFF808080);
  RegisteredPart registered(part);
  CZoomBlurRenderer renderer("r_blob2", "e_blob2", 10, 106000, 1000.0f, 0.2f, true, 6000);
  ASSERT_TRUE(renderer.prepare());  // no first-use table: start time 0
  // The frozen time lies before the motion start, so the unsigned difference wraps to 4294867296.
  // The renderer has to wrap in the same way for the coordinates to agree exactly.
  const std::vector<TexCoord> frozen = ZoomBlurTexCoords(6000u - 106000u, 10, 1000.0f, 0.2f);
  for (const DWORD t : {106000u, 110000u, 117500u}) {
    ASSERT_TRUE(renderer.update(t));
    // With start time 0 the part must receive t itself, although the copies stay at 6000.
    EXPECT_EQ(part.lastUpdate, static_cast<std::int32_t>(t));
    EXPECT_EQ(renderer.animTime, 6000u);
    BYTE* bytes = nullptr;
    ASSERT_EQ(renderer.texCoords->Lock(0, 0, &bytes, D3DLOCK_READONLY), D3D_OK);
    std::vector<TexCoord> written(40);
    std::memcpy(written.data(), bytes, 40 * sizeof(TexCoord));
    renderer.texCoords->Unlock();
    for (int i = 0; i < 40; ++i) {
      EXPECT_EQ(written[i].u, frozen[i].u) << t << " " << i;
      EXPECT_EQ(written[i].v, frozen[i].v) << t << " " << i;
    }
  }
  // Element 36 is the first corner of copy 9, which is at 0 when unmoved. Without this check the
  // loop could pass by comparing copies that never move.
  EXPECT_NE(frozen[36].u, 0.0f) << "the wrapped time gives the last copy a zoom";
}

TEST(ZoomBlurRenderer, APartThatFailsToDrawLeavesTheMaskSelected) {
  DrawingHost host(64, 48);
  REQUIRE_HOST(host);
  class FailingPart final : public DemoPart {
   public:
    FailingPart() : DemoPart("e_fail") {}
    void Destroy() override {}
    bool init() override { return true; }
    bool update(std::int32_t) override { return true; }
    bool render() override { return false; }
    bool deinit() override { return true; }
  } failing;
  PartRecord record;
  record.part = &failing;
  // The registry is needed only while the constructor looks the part up. It is emptied straight
  // afterwards so that it keeps no pointer to this local record, and the renderer still reaches
  // the part.
  g_partRegistry["e_fail"] = &record;
  CZoomBlurRenderer renderer("r_fail", "e_fail", 10, 0, 1000.0f, 0.2f, false, 0);
  g_partRegistry.clear();
  EXPECT_FALSE(renderer.render(g_backBuffer, g_backDepth, &g_screenViewport));
  IDirect3DSurface8* current = nullptr;
  IDirect3DSurface8* mask = nullptr;
  ASSERT_EQ(host.Device()->GetRenderTarget(&current), D3D_OK);
  ASSERT_EQ(g_maskTexture->GetSurfaceLevel(0, &mask), D3D_OK);
  // Only the addresses are compared, so both references can be given back first.
  current->Release();
  mask->Release();
  EXPECT_EQ(current, mask);
  // The failed render returned with its scene open, so the test closes it before the host is taken
  // down.
  host.Device()->EndScene();
}

}  // namespace
