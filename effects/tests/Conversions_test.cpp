// Colours and noise from any float the parts compute, NaN and infinities
// included: defined results, never an out-of-range conversion.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "effects/common/Geometry.h"
#include "effects/common/Textures.h"

namespace effects {
namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(ColorFromValue, ClampsEveryChannelAndTakesNanAsZero) {
  const struct {
    D3DCOLORVALUE value;
    D3DCOLOR colour;
  } cases[] = {
      {{1, 0.5f, 0, 1}, 0xFFFF8000u},
      {{kNan, 2, -1, kInf}, 0xFF00FF00u},
      {{-kInf, 1e30f, kNan, kNan}, 0x0000FF00u},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorFromValue(c.value), c.colour) << std::hex << c.colour;
}

TEST(TileNoise, RepeatsOverItsPeriodAndStaysInRangeForAnyCoordinate) {
  EXPECT_FLOAT_EQ(TileNoise(3.25f, 1.5f, 16, 7u), TileNoise(3.25f + 16 * 5, 1.5f - 16 * 3, 16, 7u));
  for (const float x : {0.0f, -5.5f, 1e9f, -1e30f, kInf, kNan}) {
    const float n = TileNoise(x, x * 0.5f, 4096, 11u);
    EXPECT_TRUE(n >= 0.0f && n <= 1.0f) << x << " gives " << n;
  }
}

}  // namespace
}  // namespace effects
