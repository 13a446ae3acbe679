// Cutting meshes at a level: what is left lies at or above it, ends exactly on
// it, keeps the area above it and faces the way the input did.
#include <gtest/gtest.h>

#include "effects/common/Geometry.h"

namespace effects {
namespace {

D3DXVECTOR3 Facing(const MeshData& mesh, std::size_t first) {
  const D3DXVECTOR3 &a = mesh.vertices[mesh.indices[first]].position, &b = mesh.vertices[mesh.indices[first + 1]].position,
                    &c = mesh.vertices[mesh.indices[first + 2]].position;
  const D3DXVECTOR3 ab = b - a, ac = c - a;
  D3DXVECTOR3 n;
  D3DXVec3Cross(&n, &ab, &ac);
  return n;  // twice the triangle's area, along its normal
}

TEST(ClippedAbove, KeepsWhatIsAboveTheLevelAndEndsOnIt) {
  // One triangle in the xy plane, cut at y = 0.
  const struct {
    float x[3], y[3];
    std::size_t triangles;
    float area;  // of the part above
  } cases[] = {
      {{0, 2, 0}, {1, 1, 3}, 1, 2.0f},     // all above: unchanged
      {{0, 2, 0}, {-1, -1, -3}, 0, 0.0f},  // all below: gone
      {{0, 2, 0}, {-1, 1, 1}, 2, 1.5f},    // one corner below: a quad
      {{0, 2, 0}, {1, -1, -1}, 1, 0.5f},   // two below: a smaller triangle
      {{0, 2, 0}, {0, 0, 2}, 1, 2.0f},     // corners on the level count as above
  };
  for (const auto& c : cases) {
    MeshData mesh;
    for (int k = 0; k < 3; ++k) mesh.vertices.push_back({{c.x[k], c.y[k], 0}, {0, 0, -1}, 0xFF000000u, 0, 0});
    mesh.indices = {0, 1, 2};
    const D3DXVECTOR3 facing = Facing(mesh, 0);
    const MeshData cut = ClippedAbove(mesh, 0.0f);
    ASSERT_EQ(cut.indices.size(), c.triangles * 3) << c.y[0] << " " << c.y[1] << " " << c.y[2];
    float area = 0;
    for (std::size_t i = 0; i < cut.indices.size(); i += 3) {
      const D3DXVECTOR3 n = Facing(cut, i);
      EXPECT_GT(D3DXVec3Dot(&n, &facing), 0.0f) << "turned over";
      area += 0.5f * D3DXVec3Length(&n);
    }
    EXPECT_NEAR(area, c.area, 1e-5f) << c.y[0] << " " << c.y[1] << " " << c.y[2];
    for (const Vertex& v : cut.vertices) EXPECT_GE(v.position.y, 0.0f);
  }
}

TEST(ClippedAbove, NewCornersTakeTheirEdgesValuesAndAreShared) {
  // A square of two triangles tilted along z, half of it below y = 0: both
  // triangles are cut along the shared diagonal's crossing.
  MeshData mesh;
  mesh.vertices = {{{0, -1, 0}, {0, 1, 0}, 0xFF000000u, 0, 0},
                   {{1, -1, 0}, {0, 1, 0}, 0xFF000000u, 1, 0},
                   {{0, 1, 1}, {0, 1, 0}, 0xFFFFFFFFu, 0, 1},
                   {{1, 1, 1}, {0, 1, 0}, 0xFFFFFFFFu, 1, 1}};
  mesh.indices = {0, 2, 1, 1, 2, 3};
  const MeshData cut = ClippedAbove(mesh, 0.0f);
  // The two upper corners and three crossings (two sides, one diagonal).
  ASSERT_EQ(cut.vertices.size(), 5u);
  int onLevel = 0;
  for (const Vertex& v : cut.vertices) {
    if (v.position.y != 0.0f) continue;
    ++onLevel;
    EXPECT_FLOAT_EQ(v.position.z, 0.5f);
    EXPECT_FLOAT_EQ(v.v, 0.5f);
    EXPECT_EQ(v.diffuse, 0xFF808080u);
  }
  EXPECT_EQ(onLevel, 3);
}

}  // namespace
}  // namespace effects
