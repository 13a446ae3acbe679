// Extruded block letters: closed solids with faces turned outwards, so that
// no crack or wrongly culled face shows anywhere on them.
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "effects/engine/BlockLettering.h"

namespace effects {
namespace {

using Point = std::tuple<long, long, long>;

Point Key(const D3DXVECTOR3& p) {
  auto q = [](float f) { return static_cast<long>(std::lround(f * 1e4f)); };
  return {q(p.x), q(p.y), q(p.z)};
}

TEST(BlockLettering, EveryGlyphIsAClosedSolidWithItsFacesTurnedOut) {
  const LetteringShape shape{0.25f, 0.5f, 0.22f};
  for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!.-&")) {
    const MeshData glyph = ExtrudedGlyph(c, shape);
    ASSERT_FALSE(glyph.indices.empty()) << c;
    // A closed, consistently wound surface uses every edge as often one way
    // as the other (pixels that touch at a corner share an edge four times).
    std::map<std::pair<Point, Point>, int> edges;
    for (std::size_t t = 0; t + 2 < glyph.indices.size(); t += 3)
      for (int e = 0; e < 3; ++e) {
        const Point a = Key(glyph.vertices[glyph.indices[t + static_cast<std::size_t>(e)]].position);
        const Point b = Key(glyph.vertices[glyph.indices[t + static_cast<std::size_t>((e + 1) % 3)]].position);
        ++edges[{a, b}];
      }
    for (const auto& [edge, count] : edges) {
      const auto reverse = edges.find({edge.second, edge.first});
      EXPECT_EQ(reverse == edges.end() ? 0 : reverse->second, count) << c << ": an open or doubled edge";
    }
    // Faces turned out: wound clockwise seen from outside (the device's front
    // faces, in its left-handed space), so the signed volume is positive.
    double volume = 0;
    for (std::size_t t = 0; t + 2 < glyph.indices.size(); t += 3) {
      const D3DXVECTOR3& a = glyph.vertices[glyph.indices[t]].position;
      const D3DXVECTOR3& b = glyph.vertices[glyph.indices[t + 1]].position;
      const D3DXVECTOR3& d = glyph.vertices[glyph.indices[t + 2]].position;
      D3DXVECTOR3 cross;
      D3DXVec3Cross(&cross, &b, &d);
      volume += D3DXVec3Dot(&a, &cross) / 6.0;
    }
    EXPECT_GT(volume, 0) << c;
  }
}

TEST(BlockLettering, UnknownCharactersAndBlanksBuildNothing) {
  EXPECT_TRUE(ExtrudedGlyph(' ', {0.25f, 0.5f, 0.2f}).vertices.empty());
  EXPECT_TRUE(ExtrudedGlyph('~', {0.25f, 0.5f, 0.2f}).vertices.empty());
}

}  // namespace
}  // namespace effects
