// Procedural textures on the real device: every texel of every level is the
// function at that texel's centre, whichever thread computed it.
#include <gtest/gtest.h>

#include <cstdint>

#include "effects/common/Textures.h"
#include "testkit/TestDevice.h"

namespace {

// Puts u in red, v in green and their product in blue, so swapped or shifted axes change the
// colour. The 1x1 level, at u = v = 0.5, gives 0xFF808040.
D3DCOLOR Gradient(float u, float v) {
  // The cast truncates, so adding 0.5 rounds to the nearest step: 0.5 becomes 127.5, then 128.
  const auto byte = [](float t) { return static_cast<D3DCOLOR>(t * 255.0f + 0.5f); };
  return 0xFF000000u | byte(u) << 16 | byte(v) << 8 | byte(u * v);
}

TEST(ProceduralTexture, EveryLevelIsTheFunctionAtItsTexelCentres) {
  testkit::TestDevice test = testkit::OpenTestDevice(64, 64);
  if (!test) GTEST_SKIP() << test.error;
  const UINT size = 256;
  const ComPtr<IDirect3DTexture8> texture = effects::ProceduralTexture(test.device, size, Gradient);
  ASSERT_TRUE(texture);
  ASSERT_EQ(texture->GetLevelCount(), 9u);  // 256 down to 1
  for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
    ComPtr<IDirect3DSurface8> surface;
    ASSERT_EQ(texture->GetSurfaceLevel(level, surface.Receive()), D3D_OK);
    const std::vector<std::uint32_t> texels = testkit::ReadSurface(surface.get());
    const UINT edge = size >> level;
    // Must stop the test on a mismatch, since the loops below index edge * edge texels row by row.
    ASSERT_EQ(texels.size(), std::size_t{edge} * edge) << "level " << level;
    // Mismatches are counted so that a bad level gives one failure, not up to 65536.
    std::size_t wrong = 0;
    for (UINT y = 0; y < edge; ++y)
      for (UINT x = 0; x < edge; ++x)
        wrong += texels[std::size_t{y} * edge + x] !=
                 Gradient((static_cast<float>(x) + 0.5f) / static_cast<float>(edge),
                          (static_cast<float>(y) + 0.5f) / static_cast<float>(edge));
    EXPECT_EQ(wrong, 0u) << "level " << level;
  }
}

}  // namespace
