/*
 * Turns small sets of metaball sources into triangle meshes and checks the result by topology as
 * well as by position. ClosedAndConsistent looks for holes and flipped triangles, while Components
 * counts the separate bodies. Between them the cases cover a lone sphere, two sources merging or
 * parting, a surface cut by the grid's edge, and a mesh stopped at its vertex limit.
 */
#include "effects/common/Metaballs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <utility>

namespace effects {
namespace {

constexpr float kThreshold = 0.3f;
// Where one source alone meets the threshold, as a fraction of its radius.
const float kSurfaceRadius = std::sqrt(1.0f - std::cbrt(kThreshold));

MetaballSource Source(float x, float y, float z, float radius) { return {{x, y, z}, radius, {1, 0.5f, 0.25f, 1}}; }

// Every edge of a closed, consistently wound surface is used once in each direction.
bool ClosedAndConsistent(const MeshData& mesh) {
  // Edges are keyed by vertex index, not position, so neighbouring triangles must share their
  // vertices; a seam of duplicated vertices would count as open.
  std::map<std::pair<int, int>, int> directed;
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3)
    for (int k = 0; k < 3; ++k) ++directed[{mesh.indices[i + k], mesh.indices[i + (k + 1) % 3]}];
  // Finding the reverse edge is enough here, because its own count is checked when the loop
  // reaches it.
  for (const auto& [edge, uses] : directed)
    if (uses != 1 || directed.count({edge.second, edge.first}) != 1) return false;
  // An empty mesh fails, so a surface that vanished cannot pass as closed.
  return !directed.empty();
}

// Union-find over the vertices: each triangle joins its three corners, and each remaining root
// stands for one body. A vertex that no triangle uses would count as a body of its own.
int Components(const MeshData& mesh) {
  std::vector<int> parent(mesh.vertices.size());
  std::iota(parent.begin(), parent.end(), 0);
  // Each step points a vertex at its grandparent on the way up, which keeps later searches short.
  const auto root = [&](int v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    parent[root(mesh.indices[i])] = root(mesh.indices[i + 1]);
    // The roots are looked up again because the join above may have changed them.
    parent[root(mesh.indices[i + 1])] = root(mesh.indices[i + 2]);
  }
  int count = 0;
  for (std::size_t v = 0; v < parent.size(); ++v) count += root(static_cast<int>(v)) == static_cast<int>(v);
  return count;
}

TEST(Metaballs, OneSourceGivesAClosedSphereWithOutwardNormalsAndFaces) {
  MetaballField field(32, 3.0f, kThreshold);
  MeshData mesh;
  const D3DXVECTOR3 centre(0.3f, -0.2f, 0.1f);
  ASSERT_TRUE(field.Polygonise({Source(centre.x, centre.y, centre.z, 2.0f)}, mesh, 65535, 1 << 20));
  EXPECT_TRUE(ClosedAndConsistent(mesh));
  EXPECT_EQ(Components(mesh), 1);
  for (const Vertex& v : mesh.vertices) {
    D3DXVECTOR3 out = v.position - centre;
    // kSurfaceRadius is about 0.575, so a source of radius 2 should have its surface about 1.15
    // from the centre.
    EXPECT_NEAR(D3DXVec3Length(&out), 2.0f * kSurfaceRadius, 0.03f);
    D3DXVec3Normalize(&out, &out);
    EXPECT_GT(D3DXVec3Dot(&out, &v.normal), 0.999f);
  }
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const D3DXVECTOR3& a = mesh.vertices[mesh.indices[i]].position;
    const D3DXVECTOR3 ab = mesh.vertices[mesh.indices[i + 1]].position - a;
    const D3DXVECTOR3 ac = mesh.vertices[mesh.indices[i + 2]].position - a;
    D3DXVECTOR3 n, out = a - centre;
    D3DXVec3Cross(&n, &ab, &ac);
    // The cross product of the two edges must point away from the centre, which fixes the winding
    // of the triangle as well as its shape.
    EXPECT_GT(D3DXVec3Dot(&n, &out), 0.0f) << "triangle " << i / 3;
  }
}

TEST(Metaballs, SourcesMergeWhenCloseAndSplitWhenApart) {
  const struct {
    float apart;
    int components;
  } cases[] = {{1.2f, 1}, {1.8f, 1}, {3.0f, 2}};
  MetaballField field(40, 4.0f, kThreshold);
  for (const auto& c : cases) {
    MeshData mesh;
    ASSERT_TRUE(field.Polygonise({Source(-c.apart / 2, 0, 0, 1.6f), Source(c.apart / 2, 0, 0, 1.6f)}, mesh, 65535, 1 << 20));
    EXPECT_TRUE(ClosedAndConsistent(mesh)) << c.apart;
    EXPECT_EQ(Components(mesh), c.components) << c.apart;
    // Where the two meet, the field adds up: the waist is fuller than either alone.
    const float mid = MetaballField::Value({Source(-c.apart / 2, 0, 0, 1.6f), Source(c.apart / 2, 0, 0, 1.6f)}, {0, 0, 0});
    // kSurfaceRadius implies a falloff of (1 - d²/r²)³. At 1.8 apart each source gives about 0.32
    // at the middle, 0.64 together, so they join; at 3.0 apart the sum is about 0.004, far below
    // 0.3.
    EXPECT_EQ(mid > kThreshold, c.components == 1) << c.apart;
  }
}

TEST(Metaballs, ASourceCutByTheGridsEdgeStillGivesAClosedSurface) {
  // Alone, the first source's surface would reach x = 1.8 + 0.575 * 1.5, about 2.66, so the grid's
  // edge at 2 cuts through it and the opening has to be capped.
  MetaballField field(24, 2.0f, kThreshold);
  MeshData mesh;
  // The second source misses the grid along x only.
  ASSERT_TRUE(field.Polygonise({Source(1.8f, 0, 0, 1.5f), Source(9, 0, 0, 1)}, mesh, 65535, 1 << 20));
  EXPECT_TRUE(ClosedAndConsistent(mesh));
  for (const Vertex& v : mesh.vertices) EXPECT_LE(v.position.x, 2.0f);
}

TEST(Metaballs, StopsAtTheCapacityWithValidIndices) {
  MetaballField field(48, 3.0f, kThreshold);
  MeshData mesh;
  EXPECT_FALSE(field.Polygonise({Source(0, 0, 0, 2.5f)}, mesh, 500, 1 << 20));
  EXPECT_LE(mesh.vertices.size(), 500u);
  // A mesh cut short may have holes, but no index may point past the vertices that were stored.
  for (std::uint16_t index : mesh.indices) EXPECT_LT(index, mesh.vertices.size());
  // The edge cache is cleared: the next frame is whole again.
  EXPECT_TRUE(field.Polygonise({Source(0, 0, 0, 2.5f)}, mesh, 65535, 1 << 20));
  EXPECT_TRUE(ClosedAndConsistent(mesh));
}

}  // namespace
}  // namespace effects
