// The banner's cloth: the same time gives the same sheet however the show got
// there, the pole holds, and the sheet stays whole and smooth in its
// strongest gusts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "effects/engine/BannerMotion.h"

namespace effects {
namespace {

constexpr BannerWeather kGale{15.0f, 0.9f, 0.6f};

// The sheet is 16 by 10 cells over 6.4 by 4.2 units, so a cell is 0.4 wide and 0.42 high. Each
// call starts a fresh motion in the same weather, so sheets compared later differ only in how they
// were advanced.
BannerMotion Sheet() { return BannerMotion(16, 10, 6.4f, 4.2f, kGale); }

// The sizes are compared first, so memcmp cannot read past the shorter array. Comparing bits is
// stricter than comparing floats: 0 and -0 count as different.
bool SameBits(const ClothSimulation& a, const ClothSimulation& b) {
  return a.positions().size() == b.positions().size() &&
         std::memcmp(a.positions().data(), b.positions().data(), a.positions().size() * sizeof(ClothVector)) == 0;
}

TEST(BannerMotion, ATimeGivesTheSameSheetWhetherPlayedSeekedOrRewound) {
  BannerMotion played = Sheet();
  for (int frame = 0; frame <= 285; ++frame) played.AdvanceTo(static_cast<float>(frame) / 60.0f);  // to 4.75 s at 60 Hz
  BannerMotion jumped = Sheet();
  jumped.AdvanceTo(4.75f);
  BannerMotion rewound = Sheet();  // back past the sheet kept at 4 s
  rewound.AdvanceTo(9.0f);
  rewound.AdvanceTo(4.75f);
  BannerMotion slow = Sheet();
  // 114 / 24 is exactly 4.75, the same end time as 285 / 60 above, though most of the times in
  // between differ.
  for (int frame = 0; frame <= 114; ++frame) slow.AdvanceTo(static_cast<float>(frame) / 24.0f);  // 24 Hz
  EXPECT_TRUE(SameBits(played.cloth(), jumped.cloth()));
  EXPECT_TRUE(SameBits(played.cloth(), rewound.cloth()));
  EXPECT_TRUE(SameBits(played.cloth(), slow.cloth()));
}

// The order in which the constraints are relaxed is free only as far as it
// keeps the bits: the show's frames of the banner depend on every one.
TEST(BannerMotion, TheSheetKeepsItsBits) {
  BannerMotion motion = Sheet();
  motion.AdvanceTo(2.5f);
  const std::vector<ClothVector>& positions = motion.cloth().positions();
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a over the positions' bytes
  const auto* bytes = reinterpret_cast<const unsigned char*>(positions.data());
  for (std::size_t i = 0; i < positions.size() * sizeof(ClothVector); ++i) hash = (hash ^ bytes[i]) * 1099511628211u;
  EXPECT_EQ(hash, 0x70cf84151e70de97u);
}

TEST(BannerMotion, ThePoleHoldsAndTheClothNeitherTearsNorCollapses) {
  BannerMotion motion = Sheet();
  const ClothSimulation& cloth = motion.cloth();
  // A bare simulation of the same size, never advanced, supplies the pole's reference positions.
  const std::vector<ClothVector> rest = ClothSimulation(16, 10, 6.4f, 4.2f).positions();
  const float cell = 6.4f / 16.0f;
  for (float t : {0.0f, 0.1f, 2.05f, 11.1f, 13.0f}) {
    motion.AdvanceTo(t);
    for (int r = 0; r <= cloth.rows(); ++r) {
      const auto pinned = static_cast<std::size_t>(cloth.Index(0, r));
      EXPECT_EQ(cloth.positions()[pinned].y, rest[pinned].y) << t;
      EXPECT_EQ(cloth.positions()[pinned].x, rest[pinned].x) << t;
      for (int c = 1; c <= cloth.columns(); ++c) {
        const ClothVector& a = cloth.positions()[static_cast<std::size_t>(cloth.Index(c - 1, r))];
        const ClothVector& b = cloth.positions()[static_cast<std::size_t>(cloth.Index(c, r))];
        const float gap = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
        // With cells 0.4 wide the gap must stay between 0.2 and 0.6. A NaN position fails as well,
        // since both comparisons are then false.
        ASSERT_TRUE(gap > cell * 0.5f && gap < cell * 1.5f) << "t " << t << " row " << r << " column " << c << ": " << gap;
      }
    }
  }
}

// How far each inner particle stands off the mean of its four neighbours,
// along its normal, in cells: the 99th percentile over the sheet. A smooth
// billow keeps it small; crumpled cloth, folds a cell or two wide, does not.
float Crumple(const ClothSimulation& cloth, float cell) {
  std::vector<float> off;
  const auto& p = cloth.positions();
  for (int r = 1; r < cloth.rows(); ++r) {
    for (int c = 1; c < cloth.columns(); ++c) {
      const ClothVector& a = p[cloth.Index(c - 1, r)];
      const ClothVector& b = p[cloth.Index(c + 1, r)];
      const ClothVector& d = p[cloth.Index(c, r - 1)];
      const ClothVector& e = p[cloth.Index(c, r + 1)];
      const ClothVector& q = p[cloth.Index(c, r)];
      const ClothVector& n = cloth.normals()[cloth.Index(c, r)];
      const ClothVector mean = {(a.x + b.x + d.x + e.x) / 4 - q.x, (a.y + b.y + d.y + e.y) / 4 - q.y,
                                (a.z + b.z + d.z + e.z) / 4 - q.z};
      off.push_back(std::fabs(mean.x * n.x + mean.y * n.y + mean.z * n.z) / cell);
    }
  }
  std::sort(off.begin(), off.end());
  return off[off.size() * 99 / 100];
}

// The show's banner (its scene's grid and weather) through its whole
// section: the tip billows in the gusts instead of bunching into tight folds.
TEST(BannerMotion, TheShowsBannerStaysSmoothThroughItsGusts) {
  BannerMotion motion(44, 29, 6.4f, 4.2f, kGale);
  float worst = 0, at = 0;
  for (int frame = 0; frame <= 13 * 20; ++frame) {
    const float t = static_cast<float>(frame) / 20.0f;
    motion.AdvanceTo(t);
    const float crumple = Crumple(motion.cloth(), 6.4f / 44.0f);
    if (crumple > worst) worst = crumple, at = t;
  }
  EXPECT_LT(worst, 0.25f) << "at " << at << " s";
}

TEST(BannerMotion, GustsBlowOnTheBarLinesAndTheWindDiesAfterTheFade) {
  const BannerMotion motion = Sheet();
  auto speed = [&](float t) {
    const ClothVector v = motion.WindAt(t).velocity;
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  };
  // For the bar at 2 s, the speed at 2.25 s must be over 1.2 times that at 1.95 s.
  for (float bar : {2.0f, 4.0f, 11.0f}) EXPECT_GT(speed(bar + 0.25f), speed(bar - 0.05f) * 1.2f) << bar;
  EXPECT_LT(speed(13.0f), speed(0.0f) * 0.5f);
}

}  // namespace
}  // namespace effects
