/*
 * Builds indexed triangle meshes on the CPU from parametric shapes, cuts them at a height, and
 * converts and blends colours. Sphere, Grid and Tube lay out rows of vertices and let
 * LatticeIndices join neighbouring rows, so their vertex order has to match its row stride; Box
 * writes its own indices. Triangles wind clockwise seen from the visible side. ClippedAbove takes
 * a finished mesh and returns a new one, leaving its input untouched. No device is used and no
 * state is kept between calls.
 */
#include "effects/common/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <utility>

namespace effects {
namespace {

constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;

// The cast keeps only the low 16 bits, so a mesh built here must stay within 65536 vertices.
std::uint16_t Index(int i) { return static_cast<std::uint16_t>(i); }

// Indices of a (columns+1) x (rows+1) vertex lattice, two triangles per cell.
// Triangle (a, below a, right of a): front-facing (clockwise on screen, as
// Direct3D culls) when cross(below - a, right - a) points at the viewer.
void LatticeIndices(MeshData& mesh, int base, int columns, int rows) {
  // Rows hold one vertex more than they have cells. With base 0 and 2 columns, the cell at row 1,
  // column 0 has a=3, b=4, d=6, e=7 and yields 3,6,4 and 4,6,7.
  const int stride = columns + 1;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int a = base + r * stride + c;
      const int b = a + 1;
      const int d = a + stride;
      const int e = d + 1;
      mesh.indices.insert(mesh.indices.end(), {Index(a), Index(d), Index(b), Index(b), Index(d), Index(e)});
    }
  }
}

// Blends the four bytes separately, so no channel carries into the next. This needs t within 0 to
// 1; the added 0.5 rounds to nearest, so 0 to 255 at t=0.5 gives 128.
D3DCOLOR LerpColour(D3DCOLOR a, D3DCOLOR b, float t) {
  D3DCOLOR out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float from = static_cast<float>((a >> shift) & 0xFF), to = static_cast<float>((b >> shift) & 0xFF);
    out |= static_cast<D3DCOLOR>(from + (to - from) * t + 0.5f) << shift;
  }
  return out;
}

// Expects a unit vector. The helper axis switches from y to x once v leans close to y, because the
// cross product of nearly parallel vectors is too short to normalise reliably.
D3DXVECTOR3 AnyPerpendicular(const D3DXVECTOR3& v) {
  D3DXVECTOR3 axis = std::fabs(v.y) < 0.9f ? D3DXVECTOR3(0, 1, 0) : D3DXVECTOR3(1, 0, 0);
  D3DXVECTOR3 p;
  D3DXVec3Cross(&p, &axis, &v);
  D3DXVec3Normalize(&p, &p);
  return p;
}

}  // namespace

// The last column repeats the first one's positions with u=1, so the texture does not run
// backwards across the seam. Both counts must be at least 1; 8 rings and 16 segments give 9 x 17 =
// 153 vertices.
MeshData Sphere(float radius, int rings, int segments) {
  MeshData mesh;
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float theta = v * D3DX_PI;
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float phi = u * 2.0f * D3DX_PI;
      // z runs against phi so that the lattice winds clockwise seen from outside.
      const D3DXVECTOR3 n(std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi));
      mesh.vertices.push_back({n * radius, n, kWhite, u, v});
    }
  }
  LatticeIndices(mesh, 0, segments, rings);
  return mesh;
}

// Faces do not share corners, which gives 24 vertices: a shared corner could not hold three flat
// normals.
MeshData Box(const D3DXVECTOR3& centre, const D3DXVECTOR3& half) {
  MeshData mesh;
  // Each face: normal, and two axes spanning it.
  const D3DXVECTOR3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& face : faces) {
    const D3DXVECTOR3 n = face[0];
    const int base = static_cast<int>(mesh.vertices.size());
    for (int corner = 0; corner < 4; ++corner) {
      const float a = (corner & 1) ? 1.0f : -1.0f;
      const float b = (corner & 2) ? 1.0f : -1.0f;
      // The corner is found on a cube reaching from -1 to 1, then scaled and moved. On the +x
      // face, corner 3 is (1,1,1); half (2,1,3) and centre (0,5,0) take it to (2,6,3).
      D3DXVECTOR3 p = n + face[1] * a + face[2] * b;
      p = D3DXVECTOR3(p.x * half.x, p.y * half.y, p.z * half.z) + centre;
      mesh.vertices.push_back({p, n, kWhite, (a + 1) * 0.5f, (1 - b) * 0.5f});
    }
    // Corners 0 (-,-) 1 (+,-) 2 (-,+) 3 (+,+), wound clockwise seen from outside.
    mesh.indices.insert(mesh.indices.end(),
                        {Index(base), Index(base + 2), Index(base + 1), Index(base + 1), Index(base + 2), Index(base + 3)});
  }
  return mesh;
}

// The sheet is centred on the origin in x and z, and height receives those positions, not u and v.
// With 4 columns and width 10, column 1 lies at x=-2.5.
MeshData Grid(int columns, int rows, float width, float depth,
              const std::function<float(float x, float z)>& height) {
  MeshData mesh;
  for (int r = 0; r <= rows; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rows);
    const float z = (v - 0.5f) * depth;
    for (int c = 0; c <= columns; ++c) {
      const float u = static_cast<float>(c) / static_cast<float>(columns);
      const float x = (u - 0.5f) * width;
      mesh.vertices.push_back({{x, height(x, z), z}, {0, 1, 0}, kWhite, u, v});
    }
  }
  LatticeIndices(mesh, 0, columns, rows);
  mesh.ComputeNormals();
  return mesh;
}

// Sweeps a ring of vertices along the path, without end caps. Fewer than two points, or a radius
// count that differs from the path's, returns an empty mesh.
MeshData Tube(const std::vector<D3DXVECTOR3>& path, const std::vector<float>& radius, int sides,
              bool closed) {
  MeshData mesh;
  const int count = static_cast<int>(path.size());
  if (count < 2 || static_cast<int>(radius.size()) != count) return mesh;
  auto tangentAt = [&](int i) {
    // Tangents span both neighbours. Open ends clamp to a one-sided difference, while a closed
    // path wraps: with 4 points, point 0 uses points 3 and 1.
    const int prev = closed ? (i - 1 + count) % count : std::max(i - 1, 0);
    const int next = closed ? (i + 1) % count : std::min(i + 1, count - 1);
    D3DXVECTOR3 t = path[next] - path[prev];
    D3DXVec3Normalize(&t, &t);
    return t;
  };
  D3DXVECTOR3 normal = AnyPerpendicular(tangentAt(0));
  // A closed tube visits its first point again as an extra ring, so v can reach 1 there; the path
  // itself should not repeat that point.
  const int rings = closed ? count + 1 : count;
  for (int i = 0; i < rings; ++i) {
    const int p = i % count;
    const D3DXVECTOR3 tangent = tangentAt(p);
    // Parallel transport: remove the tangent part of the previous normal.
    normal = normal - tangent * D3DXVec3Dot(&normal, &tangent);
    // Nothing usable is left when the path turns to run along the previous normal, so a new
    // direction is chosen.
    if (D3DXVec3LengthSq(&normal) < 1e-8f) normal = AnyPerpendicular(tangent);
    D3DXVec3Normalize(&normal, &normal);
    D3DXVECTOR3 binormal;
    D3DXVec3Cross(&binormal, &normal, &tangent);  // keeps the winding clockwise outside
    const float v = static_cast<float>(i) / static_cast<float>(rings - 1);
    for (int s = 0; s <= sides; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(sides);
      const float angle = u * 2.0f * D3DX_PI;
      // The normal is purely radial; a changing radius does not tilt it.
      const D3DXVECTOR3 n = normal * std::cos(angle) + binormal * std::sin(angle);
      mesh.vertices.push_back({path[p] + n * radius[p], n, kWhite, u, v});
    }
  }
  LatticeIndices(mesh, 0, sides, rings - 1);
  return mesh;
}

MeshData Segment(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float radiusFrom, float radiusTo,
                 int sides) {
  return Tube({from, to}, {radiusFrom, radiusTo}, sides, false);
}

// Keeps the part at or above level and leaves the cut open. Winding is preserved.
MeshData ClippedAbove(const MeshData& mesh, float level) {
  // Corners are counted in 32 bits until the unused ones are dropped.
  std::vector<Vertex> corners = mesh.vertices;
  const auto above = [&](std::uint32_t i) { return corners[i].position.y >= level; };
  // One new corner per crossing edge, shared by the two triangles along it.
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> crossings;
  const auto crossing = [&](std::uint32_t a, std::uint32_t b) {
    const auto key = std::minmax(a, b);
    const auto found = crossings.find(key);
    if (found != crossings.end()) return found->second;
    // Copies, not references: the push_back below may move the vector's storage.
    const Vertex from = corners[key.first], to = corners[key.second];
    // Only edges with ends on different sides come here, so the divisor is not zero. From y=1 to
    // y=-3 at level 0, t is 0.25.
    const float t = (level - from.position.y) / (to.position.y - from.position.y);
    Vertex v = from;
    v.position = from.position + (to.position - from.position) * t;
    // Removes rounding error, so the cut edge is exactly flat.
    v.position.y = level;
    v.normal = from.normal + (to.normal - from.normal) * t;
    D3DXVec3Normalize(&v.normal, &v.normal);
    v.diffuse = LerpColour(from.diffuse, to.diffuse, t);
    v.u = from.u + (to.u - from.u) * t;
    v.v = from.v + (to.v - from.v) * t;
    corners.push_back(v);
    return crossings[key] = static_cast<std::uint32_t>(corners.size() - 1);
  };
  std::vector<std::uint32_t> kept;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    // The triangle's outline cut by the plane, corner by corner: a triangle
    // with one corner below becomes a quad, one with two below a triangle.
    std::uint32_t outline[4];
    int count = 0;
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t a = mesh.indices[i + k], b = mesh.indices[i + (k + 1) % 3];
      // With A and B above and C below, the outline becomes A, B, the BC crossing, the CA
      // crossing. A corner exactly on the level counts as above.
      if (above(a)) outline[count++] = a;
      if (above(a) != above(b)) outline[count++] = crossing(a, b);
    }
    // Fans the outline from its first corner; a triangle wholly below has count 0 and adds
    // nothing.
    for (int k = 1; k + 1 < count; ++k) kept.insert(kept.end(), {outline[0], outline[k], outline[k + 1]});
  }
  // Only the corners still in use, in their first order.
  std::vector<std::int64_t> remap(corners.size(), -1);
  MeshData cut;
  for (const std::uint32_t index : kept) {
    if (remap[index] < 0) {
      // Index 65535 is the last that fits, so the check comes before another corner is stored.
      if (cut.vertices.size() > 0xFFFF) throw std::length_error("more corners than 16-bit indices reach");
      remap[index] = static_cast<std::int64_t>(cut.vertices.size());
      cut.vertices.push_back(corners[index]);
    }
    cut.indices.push_back(static_cast<std::uint16_t>(remap[index]));
  }
  return cut;
}

// Clamps channels to 0 to 1 and rounds: 0.5 becomes 128.
D3DCOLOR ColorFromValue(const D3DCOLORVALUE& c) {
  // NaN counts as 0: a comparison with it is false.
  auto byte = [](float f) { return static_cast<DWORD>((f > 0.0f ? std::min(f, 1.0f) : 0.0f) * 255.0f + 0.5f); };
  return (byte(c.a) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

// t is not clamped, so values outside 0 to 1 extrapolate. Alpha comes last here, following the
// member order of D3DCOLORVALUE.
D3DCOLORVALUE Lerp(const D3DCOLORVALUE& a, const D3DCOLORVALUE& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace effects
