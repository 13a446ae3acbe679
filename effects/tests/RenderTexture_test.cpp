// Drawing into a render texture on the real device: draws go into the
// texture, and the target, depth surface and viewport bound before come back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/common/RenderTexture.h"
#include "testkit/TestDevice.h"

namespace {

TEST(RenderTexture, ScopeDrawsIntoTheTextureAndGivesTheTargetBack) {
  testkit::TestDevice test = testkit::OpenTestDevice(64, 64);
  if (!test) GTEST_SKIP() << test.error;
  IDirect3DDevice8* d = test.device;
  effects::RenderTexture target;
  ASSERT_TRUE(target.Create(d, 32, 16));
  ComPtr<IDirect3DSurface8> screen, depth;
  ASSERT_EQ(d->GetRenderTarget(screen.Receive()), D3D_OK);
  ASSERT_EQ(d->GetDepthStencilSurface(depth.Receive()), D3D_OK);
  // Binding a render target in Direct3D 8 resets the viewport to the whole target, so this offset,
  // partial one shows whether the scope puts it back itself.
  const D3DVIEWPORT8 corner{8, 4, 40, 30, 0.0f, 1.0f};
  ASSERT_EQ(d->SetViewport(&corner), D3D_OK);
  // Clear stops at the viewport's edges: only columns 8 to 47 and rows 4 to 33 turn black.
  d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  {
    // The inner block ends the scope's life, so the bindings must be back before the queries
    // below.
    const effects::RenderTexture::Scope into(d, target);
    ASSERT_TRUE(into.bound());
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF20C040u, 1.0f, 0);
  }
  ComPtr<IDirect3DSurface8> boundTarget, boundDepth;
  ASSERT_EQ(d->GetRenderTarget(boundTarget.Receive()), D3D_OK);
  ASSERT_EQ(d->GetDepthStencilSurface(boundDepth.Receive()), D3D_OK);
  EXPECT_EQ(boundTarget.get(), screen.get());
  EXPECT_EQ(boundDepth.get(), depth.get());
  D3DVIEWPORT8 viewport{};
  ASSERT_EQ(d->GetViewport(&viewport), D3D_OK);
  EXPECT_EQ(viewport.X, corner.X);
  EXPECT_EQ(viewport.Width, corner.Width);
  EXPECT_EQ(viewport.Height, corner.Height);

  ComPtr<IDirect3DSurface8> level;
  ASSERT_EQ(target.texture()->GetSurfaceLevel(0, level.Receive()), D3D_OK);
  const std::vector<std::uint32_t> drawn = testkit::ReadSurface(level.get());
  ASSERT_EQ(drawn.size(), 32u * 16u);
  // First and last texel together show that the viewport inside the scope covered the texture; the
  // corner viewport would have missed texel (0, 0). The mask leaves alpha out.
  EXPECT_EQ(drawn.front() & 0xFFFFFFu, 0x20C040u);
  EXPECT_EQ(drawn.back() & 0xFFFFFFu, 0x20C040u);
  const std::vector<std::uint32_t> onScreen = testkit::ReadBackBuffer(d);
  ASSERT_FALSE(onScreen.empty());
  // Index 1300 is column 20, row 20, inside the area cleared to black before the scope.
  EXPECT_EQ(onScreen[20 * 64 + 20] & 0xFFFFFFu, 0u) << "the clear inside the scope reached the screen";
}

}  // namespace
