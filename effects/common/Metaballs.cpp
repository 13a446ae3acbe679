#include "effects/common/Metaballs.h"

#include <algorithm>
#include <cmath>

#include "effects/common/Geometry.h"

namespace effects {
namespace {

// Cube corners are numbered by their offsets: bit 0 is +x, bit 1 +y, bit 2 +z.
// The six tetrahedra run from corner 0 to corner 7 along the three axes in
// every order, so in each of them every corner's bits contain the previous
// corner's: all their edges point towards +x, +y, +z or sums of these, and
// neighbouring cubes split their shared faces along the same diagonal.
constexpr int kTetrahedra[6][4] = {
    {0, 1, 3, 7}, {0, 1, 5, 7}, {0, 2, 3, 7}, {0, 2, 6, 7}, {0, 4, 5, 7}, {0, 4, 6, 7},
};
constexpr int kEdgeDirections = 7;

// Inline: these run for every vertex and triangle of every frame.
float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A soft sphere: 1 at the centre, falling smoothly to 0 at the radius, with a
// zero slope there so that sources blend without creases.
float Falloff(float distanceSq, float radiusSq) {
  if (distanceSq >= radiusSq) return 0.0f;
  const float k = 1.0f - distanceSq / radiusSq;
  return k * k * k;
}

}  // namespace

MetaballField::MetaballField(int cells, float extent, float threshold)
    : cells_(cells),
      points_(cells + 1),
      extent_(extent),
      step_(2.0f * extent / static_cast<float>(cells)),
      threshold_(threshold),
      values_(static_cast<std::size_t>(points_) * points_ * points_, 0.0f),
      edgeVertex_(values_.size() * kEdgeDirections, kNoVertex),
      cubeVisited_(static_cast<std::size_t>(cells) * cells * cells, 0) {}

float MetaballField::Value(const std::vector<MetaballSource>& sources, const D3DXVECTOR3& point) {
  float sum = 0;
  for (const MetaballSource& s : sources) {
    const D3DXVECTOR3 d = point - s.centre;
    sum += Falloff(Dot(d, d), s.radius * s.radius);
  }
  return sum;
}

D3DXVECTOR3 MetaballField::Position(int x, int y, int z) const {
  return {-extent_ + static_cast<float>(x) * step_, -extent_ + static_cast<float>(y) * step_,
          -extent_ + static_cast<float>(z) * step_};
}

// Adds each source to the grid points within its radius and keeps the box
// of points each one reaches (sources that miss the grid have none).
void MetaballField::Fill(const std::vector<MetaballSource>& sources) {
  std::fill(values_.begin(), values_.end(), 0.0f);
  boxes_.clear();
  for (const MetaballSource& s : sources) {
    const float centre[3] = {s.centre.x, s.centre.y, s.centre.z};
    Box box{};
    bool reaches = true;
    for (int axis = 0; axis < 3; ++axis) {
      const float g = (centre[axis] + extent_) / step_, r = s.radius / step_;
      box.min[axis] = static_cast<int>(std::max(1.0f, std::ceil(g - r)));
      box.max[axis] = static_cast<int>(std::min(static_cast<float>(points_ - 2), std::floor(g + r)));
      reaches = reaches && box.min[axis] <= box.max[axis];
    }
    if (!reaches) continue;
    boxes_.push_back(box);
    const float radiusSq = s.radius * s.radius;
    for (int z = box.min[2]; z <= box.max[2]; ++z) {
      const float dz = -extent_ + static_cast<float>(z) * step_ - s.centre.z;
      for (int y = box.min[1]; y <= box.max[1]; ++y) {
        const float dy = -extent_ + static_cast<float>(y) * step_ - s.centre.y;
        const float dyzSq = dy * dy + dz * dz;
        if (dyzSq >= radiusSq) continue;
        float* row = &values_[static_cast<std::size_t>(PointIndex(0, y, z))];
        for (int x = box.min[0]; x <= box.max[0]; ++x) {
          const float dx = -extent_ + static_cast<float>(x) * step_ - s.centre.x;
          row[x] += Falloff(dx * dx + dyzSq, radiusSq);
        }
      }
    }
  }
}

bool MetaballField::Polygonise(const std::vector<MetaballSource>& sources, MeshData& mesh, std::size_t maxVertices,
                               std::size_t maxIndices) {
  mesh.vertices.clear();
  mesh.indices.clear();
  maxVertices_ = std::min<std::size_t>(maxVertices, 65535);
  maxIndices_ = maxIndices;
  full_ = false;
  Fill(sources);
  // Only the cubes around each source can hold surface; where sources
  // overlap, a cube is visited once.
  std::fill(cubeVisited_.begin(), cubeVisited_.end(), std::uint8_t{0});
  for (const Box& box : boxes_) {
    int lo[3], hi[3];
    for (int axis = 0; axis < 3; ++axis) {
      lo[axis] = std::max(0, box.min[axis] - 1);
      hi[axis] = std::min(cells_ - 1, box.max[axis]);
    }
    for (int z = lo[2]; z <= hi[2] && !full_; ++z)
      for (int y = lo[1]; y <= hi[1] && !full_; ++y)
        for (int x = lo[0]; x <= hi[0] && !full_; ++x) {
          std::uint8_t& visited = cubeVisited_[static_cast<std::size_t>((z * cells_ + y) * cells_ + x)];
          if (visited != 0) continue;
          visited = 1;
          Cube(x, y, z, sources, mesh);
        }
  }
  for (std::int32_t entry : usedEdges_) edgeVertex_[static_cast<std::size_t>(entry)] = kNoVertex;
  usedEdges_.clear();
  return !full_;
}

void MetaballField::Cube(int x, int y, int z, const std::vector<MetaballSource>& sources, MeshData& mesh) {
  Corners corners;
  int inside = 0;
  for (int c = 0; c < 8; ++c) {
    corners.index[c] = PointIndex(x + (c & 1), y + ((c >> 1) & 1), z + (c >> 2));
    corners.value[c] = values_[static_cast<std::size_t>(corners.index[c])];
    inside += corners.value[c] > threshold_;
  }
  if (inside == 0 || inside == 8) return;
  for (int c = 0; c < 8; ++c) corners.position[c] = Position(x + (c & 1), y + ((c >> 1) & 1), z + (c >> 2));
  for (const auto& tetrahedron : kTetrahedra) {
    if (mesh.vertices.size() + 4 > maxVertices_ || mesh.indices.size() + 6 > maxIndices_) {
      full_ = true;
      return;
    }
    Tetrahedron(tetrahedron, corners, sources, mesh);
  }
}

void MetaballField::Tetrahedron(const int corner[4], const Corners& corners, const std::vector<MetaballSource>& sources,
                                MeshData& mesh) {
  int in[4], out[4], ins = 0, outs = 0;
  D3DXVECTOR3 inCentre(0, 0, 0), outCentre(0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    const int c = corner[i];
    if (corners.value[c] > threshold_) {
      in[ins++] = i;
      inCentre += corners.position[c];
    } else {
      out[outs++] = i;
      outCentre += corners.position[c];
    }
  }
  if (ins == 0 || outs == 0) return;
  const D3DXVECTOR3 outward = outCentre / static_cast<float>(outs) - inCentre / static_cast<float>(ins);
  // Corner indices grow along the tetrahedron, so the lower one is the edge's start.
  const auto edge = [&](int a, int b) {
    return EdgeVertex(corners, corner[std::min(a, b)], corner[std::max(a, b)], sources, mesh);
  };
  if (ins == 1 || outs == 1) {
    const int lone = ins == 1 ? in[0] : out[0];
    const int* others = ins == 1 ? out : in;
    Triangle(edge(lone, others[0]), edge(lone, others[1]), edge(lone, others[2]), outward, mesh);
    return;
  }
  // Two in, two out: the surface crosses four edges, a quad.
  const std::uint16_t q0 = edge(in[0], out[0]), q1 = edge(in[0], out[1]), q2 = edge(in[1], out[1]),
                      q3 = edge(in[1], out[0]);
  Triangle(q0, q1, q2, outward, mesh);
  Triangle(q0, q2, q3, outward, mesh);
}

std::uint16_t MetaballField::EdgeVertex(const Corners& corners, int from, int to,
                                        const std::vector<MetaballSource>& sources, MeshData& mesh) {
  const std::size_t slot =
      static_cast<std::size_t>(corners.index[from]) * kEdgeDirections + static_cast<std::size_t>((from ^ to) - 1);
  if (edgeVertex_[slot] != kNoVertex) return edgeVertex_[slot];

  const float a = corners.value[from], b = corners.value[to];
  const float t = std::clamp((threshold_ - a) / (b - a), 0.0f, 1.0f);
  const D3DXVECTOR3& pa = corners.position[from];
  const D3DXVECTOR3& pb = corners.position[to];
  Vertex v{};
  v.position = pa + (pb - pa) * t;
  // The field falls outwards, so its negative gradient is the outward normal;
  // the colour is the sources' own, weighted by what each adds here.
  D3DXVECTOR3 normal(0, 0, 0);
  D3DCOLORVALUE colour{0, 0, 0, 0};
  float weight = 0;
  for (const MetaballSource& s : sources) {
    const D3DXVECTOR3 d = v.position - s.centre;
    const float radiusSq = s.radius * s.radius, distanceSq = Dot(d, d);
    if (distanceSq >= radiusSq) continue;
    const float k = 1.0f - distanceSq / radiusSq;
    normal += d * (k * k / radiusSq);
    const float w = k * k * k;
    colour = {colour.r + s.colour.r * w, colour.g + s.colour.g * w, colour.b + s.colour.b * w, 1};
    weight += w;
  }
  const float lengthSq = Dot(normal, normal);
  if (lengthSq > 0) v.normal = normal / std::sqrt(lengthSq);
  else v.normal = {0, 1, 0};  // only at a source's centre, never on the surface
  if (weight > 0) colour = {colour.r / weight, colour.g / weight, colour.b / weight, 1};
  v.diffuse = ColorFromValue(colour);
  const auto index = static_cast<std::uint16_t>(mesh.vertices.size());
  mesh.vertices.push_back(v);
  edgeVertex_[slot] = index;
  usedEdges_.push_back(static_cast<std::int32_t>(slot));
  return index;
}

void MetaballField::Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, const D3DXVECTOR3& outward,
                             MeshData& mesh) {
  const D3DXVECTOR3& pa = mesh.vertices[a].position;
  const D3DXVECTOR3 ab = mesh.vertices[b].position - pa, ac = mesh.vertices[c].position - pa;
  const D3DXVECTOR3 n = Cross(ab, ac);
  // Front faces wind so that (b - a) x (c - a) points out of the surface.
  if (Dot(n, outward) < 0) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

}  // namespace effects
