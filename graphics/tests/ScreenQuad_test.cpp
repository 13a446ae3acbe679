/*
 * Checks the full-screen quad at three levels: the vertices and indices in its buffers, the exact
 * device calls of a draw, and the pixels that come out. CreateScreenQuad takes its device and
 * screen size from a handler and fills global buffers and a shader handle, which
 * DrawTextureFullScreen then uses. Each test therefore sets up device, handler and quad in that
 * order, and tears them down in reverse.
 */
#include "graphics/ScreenQuad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "graphics/D3DHandler.h"
#include "graphics/Textures.h"
#include "graphics/tests/GlDevice.h"
#include "testkit/MemoryLoader.h"
#include "sdk/StateManager.h"
#include "testkit/RecordingDevice.h"

namespace {

// A device manager that lends a device it does not own.
class LentHandler {
 public:
  LentHandler(IDirect3DDevice8* lent, UINT width, UINT height) : handler_(std::make_unique<CD3DHandler>()) {
    handler_->device = lent;
    handler_->creationWidth = width;
    handler_->creationHeight = height;
  }
  // The device belongs to the test, so it is taken back before the handler is destroyed and the
  // handler's own teardown finds none.
  ~LentHandler() { handler_->device = nullptr; }
  CD3DHandler* get() { return handler_.get(); }

 private:
  std::unique_ptr<CD3DHandler> handler_;
};

// Releases the global quad when the test ends, also when a failed ASSERT returns early. It must be
// declared after the device so that it is destroyed while the device still exists.
struct QuadGuard {
  IDirect3DDevice8* device;
  ~QuadGuard() { ReleaseScreenQuad(device); }
};

TEST(ScreenQuad, At800x600SamplesOnePixelRightAndBelow) {
  GlDevice gl(800, 600);
  REQUIRE_DEVICE(gl);
  LentHandler handler(gl.device, 800, 600);
  ASSERT_TRUE(CreateScreenQuad(handler.get()));
  const QuadGuard guard{gl.device};
  EXPECT_NE(screenShader, 0u);
  ASSERT_TRUE(screenQuadVertices && screenQuadVertices->buffer);
  EXPECT_EQ(screenQuadVertices->count, 4u);
  EXPECT_EQ(screenQuadVertices->stride, 20u);
  BYTE* bytes = nullptr;
  ASSERT_EQ(screenQuadVertices->buffer->Lock(0, 0, &bytes, D3DLOCK_READONLY), D3D_OK);
  ScreenQuadVertex v[4];
  // The locked pointer is valid only until Unlock, so the vertices are copied out first.
  std::memcpy(v, bytes, sizeof v);
  screenQuadVertices->buffer->Unlock();
  // One pixel in texture coordinates: 0.00125 across and about 0.00167 down. The right edge is
  // thus at u = 1.00125, just past the texture.
  const float du = 1.0f / 800, dv = 1.0f / 600;
  const ScreenQuadVertex expected[4] = {
      {-1, 1, 0, du, dv}, {1, 1, 0, 1 + du, dv}, {-1, -1, 0, du, 1 + dv}, {1, -1, 0, 1 + du, 1 + dv}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i].x, expected[i].x) << i;
    EXPECT_EQ(v[i].y, expected[i].y) << i;
    EXPECT_EQ(v[i].z, 0.0f) << i;
    // Positions are compared exactly, but 1 + du is rounded, so the coordinates get a few units of
    // float tolerance.
    EXPECT_FLOAT_EQ(v[i].u, expected[i].u) << i;
    EXPECT_FLOAT_EQ(v[i].v, expected[i].v) << i;
  }
  ASSERT_TRUE(screenQuadIndices && screenQuadIndices->buffer);
  ASSERT_EQ(screenQuadIndices->buffer->Lock(0, 0, &bytes, D3DLOCK_READONLY), D3D_OK);
  std::uint16_t indices[6];
  std::memcpy(indices, bytes, sizeof indices);
  screenQuadIndices->buffer->Unlock();
  // The corners run top left, top right, bottom left, bottom right, and both triangles go round
  // clockwise, so culling treats them alike.
  EXPECT_EQ(std::vector<std::uint16_t>(indices, indices + 6), (std::vector<std::uint16_t>{0, 1, 2, 1, 3, 2}));
}

TEST(ScreenQuad, ReleaseAfterAFailedCreationDeletesNoShader) {
  RecordingDevice device;  // no inner device: shader creation fails
  LentHandler handler(&device, 640, 480);
  EXPECT_FALSE(CreateScreenQuad(handler.get()));
  EXPECT_EQ(screenShader, 0u);
  EXPECT_EQ(screenQuadVertices, nullptr);
  EXPECT_EQ(screenQuadIndices, nullptr);
  ReleaseScreenQuad(&device);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_TRUE(std::none_of(device.calls.begin(), device.calls.end(),
                           [](const std::string& c) { return c.rfind("DVS", 0) == 0; }));
}

TEST(ScreenQuad, DrawSetsItsStateAndDrawsTwoIndexedTriangles) {
  // The real device is needed to create the shader and buffers whose handle and addresses appear
  // in the expected calls.
  GlDevice gl(640, 480);
  REQUIRE_DEVICE(gl);
  LentHandler handler(gl.device, 640, 480);
  ASSERT_TRUE(CreateScreenQuad(handler.get()));
  const QuadGuard guard{gl.device};
  // Drawn through a recorder alone, so that the made-up texture is only compared.
  RecordingDevice recorder;
  CZt3_StateManager manager(&recorder);
  // Drops whatever setting up the state manager recorded, leaving the draw's own calls.
  recorder.calls.clear();
  auto* texture = reinterpret_cast<IDirect3DBaseTexture8*>(0x40);
  DrawTextureFullScreen(&recorder, &manager, texture);
  D3DMATRIX identity{};
  identity._11 = identity._22 = identity._33 = identity._44 = 1;
  using R = RecordingDevice;
  // The whole list is compared in order, so an extra, missing or moved call fails. The identity
  // matrix equals its transpose, so this does not show which way round the matrix is loaded.
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{
                R::RS(D3DRS_ZWRITEENABLE, FALSE), R::RS(D3DRS_ZENABLE, FALSE), R::TEX(0, texture),
                R::TSS(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), R::TSS(0, D3DTSS_COLORARG1, D3DTA_TEXTURE),
                R::TSS(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP), R::TSS(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP),
                "VS " + R::N(screenShader), "SS 0 " + R::P(screenQuadVertices->buffer) + " 20",
                "IB " + R::P(screenQuadIndices->buffer) + " 0", "VSC 0 4" + R::M(&identity),
                "DIP 4 0 4 0 2"}));
}

// The picture's texel (x, y) clamped to its edges, one channel.
int Texel(const std::vector<DWORD>& picture, int width, int height, int x, int y, int shift) {
  // Only the upper side needs clamping, as callers pass a pixel's own position or one more. At
  // width 640, x = 640 reads column 639.
  x = std::min(x, width - 1);
  y = std::min(y, height - 1);
  return static_cast<int>((picture[static_cast<size_t>(y) * width + x] >> shift) & 0xFF);
}

TEST(ScreenQuad, FullScreenDrawIsTheClampedBilinearSampleOnePixelOn) {
  constexpr int W = 640, H = 480;
  // Red follows x, green follows y and blue mixes both, so a shift along either axis shows. Pixel
  // (100, 50) gets red 700 & 255 = 188, green 250 and blue 86 * 3 & 255 = 2.
  std::vector<DWORD> picture(W * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      picture[y * W + x] = 0xFF000000u | (static_cast<DWORD>((x * 7) & 0xFF) << 16) |
                           (static_cast<DWORD>((y * 5) & 0xFF) << 8) | static_cast<DWORD>(((x ^ y) * 3) & 0xFF);
  MemoryLoader loader;
  loader.files["gfx\\pattern.tga"] = MakeTga(W, H, picture);
  GlDevice gl(W, H);
  REQUIRE_DEVICE(gl);
  IDirect3DTexture8* texture = nullptr;
  ASSERT_TRUE(LoadTexture("gfx\\pattern.tga", gl.device, &loader, &texture, nullptr));
  LentHandler handler(gl.device, W, H);
  ASSERT_TRUE(CreateScreenQuad(handler.get()));
  const QuadGuard guard{gl.device};
  CZt3_StateManager manager(gl.device);
  gl.device->BeginScene();
  gl.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  DrawTextureFullScreen(gl.device, &manager, texture);
  gl.device->EndScene();
  const std::vector<DWORD> shown = gl.ReadBack();
  texture->Release();
  // ReadBack returns an empty list on failure; stopping here keeps the loops below from indexing
  // into it.
  ASSERT_EQ(shown.size(), picture.size());
  // At pixel centre i the coordinate is (i + 1) / W: halfway between texels
  // i and i + 1, so the sample is the mean of four texels.
  int worst = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      for (const int shift : {0, 8, 16}) {
        const int sum = Texel(picture, W, H, x, y, shift) + Texel(picture, W, H, x + 1, y, shift) +
                        Texel(picture, W, H, x, y + 1, shift) + Texel(picture, W, H, x + 1, y + 1, shift);
        const int got = static_cast<int>((shown[y * W + x] >> shift) & 0xFF);
        // Scaling the result by four avoids rounding the mean. Texels 10, 17, 10 and 17 sum to 54;
        // a shown 13 or 14 gives 52 or 56, two quarter levels off either way.
        worst = std::max(worst, std::abs(got * 4 - sum));
      }
  EXPECT_LE(worst, 4) << "largest difference, in quarter levels (4 is one level)";
}

}  // namespace
