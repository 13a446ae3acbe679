#include "effects/engine/BlockLettering.h"

#include <array>
#include <map>

#include "effects/engine/BlockFont.h"

namespace effects {
namespace {

// Builds one glyph. A cell is split into three by three squares at 0, b, 1-b
// and 1 of its width; the front face keeps the squares that lie at least a
// bevel's width inside the lettering, the others slope back to the outline.
class GlyphBuilder {
 public:
  GlyphBuilder(char c, const LetteringShape& shape) : rows_(BlockGlyph(c)), shape_(shape) {}

  MeshData Build() {
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int column = 0; column < kGlyphWidth; ++column)
        if (Lit(column, row)) AddCell(column, row);
    return std::move(mesh_);
  }

 private:
  // Columns to the right, rows upwards (font rows run downwards).
  bool Lit(int column, int row) const {
    if (column < 0 || column >= kGlyphWidth || row < 0 || row >= kGlyphHeight) return false;
    return (rows_[static_cast<std::size_t>(kGlyphHeight - 1 - row)] >> (kGlyphWidth - 1 - column)) & 1;
  }

  // A lattice point of cell (column, row): i, j in 0..3 pick 0, b, 1-b, 1.
  D3DXVECTOR3 Point(int column, int row, int i, int j, float z) const {
    const float steps[4] = {0, shape_.bevel, 1 - shape_.bevel, 1};
    const float x = (static_cast<float>(column) + steps[i] - kGlyphWidth * 0.5f) * shape_.cell;
    const float y = (static_cast<float>(row) + steps[j] - kGlyphHeight * 0.5f) * shape_.cell;
    return {x, y, z};
  }

  float Front() const { return -shape_.depth * 0.5f; }
  float Outline() const { return Front() + shape_.bevel * shape_.cell; }
  float Back() const { return shape_.depth * 0.5f; }

  // A flat triangle, wound so that its face points along `outward`.
  void Triangle(D3DXVECTOR3 a, D3DXVECTOR3 b, D3DXVECTOR3 c, const D3DXVECTOR3& outward) {
    D3DXVECTOR3 ab = b - a, ac = c - a, n;
    D3DXVec3Cross(&n, &ab, &ac);
    if (D3DXVec3Dot(&n, &outward) < 0) {
      std::swap(b, c);
      n = -n;
    }
    D3DXVec3Normalize(&n, &n);
    for (const D3DXVECTOR3& p : {a, b, c}) mesh_.indices.push_back(VertexFor(p, n));
  }

  // Corners of one flat face, and of faces lying in one plane, are shared:
  // the device then lights each once.
  std::uint16_t VertexFor(const D3DXVECTOR3& p, const D3DXVECTOR3& n) {
    const std::array<float, 6> key{p.x, p.y, p.z, n.x, n.y, n.z};
    const auto [at, added] = shared_.try_emplace(key, static_cast<std::uint16_t>(mesh_.vertices.size()));
    if (added) mesh_.vertices.push_back({p, n, 0xFFFFFFFFu, 0, 0});
    return at->second;
  }

  void Quad(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c, const D3DXVECTOR3& d,
            const D3DXVECTOR3& outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
  }

  void AddCell(int column, int row) {
    // The back is flat and seldom seen: one square per cell.
    Quad(Point(column, row, 0, 0, Back()), Point(column, row, 3, 0, Back()), Point(column, row, 3, 3, Back()),
         Point(column, row, 0, 3, Back()), {0, 0, 1});
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) AddFrontSquare(column, row, i, j);
    const struct {
      int dx, dy;
    } sides[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& side : sides)
      if (!Lit(column + side.dx, row + side.dy)) AddWall(column, row, side.dx, side.dy);
  }

  // Square (i, j) of the front: flat where it lies a bevel's width inside
  // the lettering, else sloping back to the outline. A corner of the square
  // is at the front when it is that far inside, else on the outline.
  void AddFrontSquare(int column, int row, int i, int j) {
    auto corner = [&](int ci, int cj) {
      const int px = ci == 0 ? -1 : (ci == 3 ? 1 : 0), py = cj == 0 ? -1 : (cj == 3 ? 1 : 0);
      const bool inside = (px == 0 || Lit(column + px, row)) && (py == 0 || Lit(column, row + py)) &&
                          (px == 0 || py == 0 || Lit(column + px, row + py));
      return Point(column, row, ci, cj, inside ? Front() : Outline());
    };
    const D3DXVECTOR3 a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1), d = corner(i, j + 1);
    const int dx = i - 1, dy = j - 1;  // which way the square faces out of the cell
    const D3DXVECTOR3 out(static_cast<float>(dx), static_cast<float>(dy), -1);
    // An outer corner (one corner at the front) or the hollow of an inner
    // one (one corner on the outline) folds on the diagonal through the odd
    // corner; flat squares and straight slopes are planar either way.
    const bool oddAtAOrC = (a.z != b.z && a.z != d.z) || (c.z != b.z && c.z != d.z);
    if (oddAtAOrC) {
      Triangle(a, b, c, out);
      Triangle(a, c, d, out);
    } else {
      Triangle(a, b, d, out);
      Triangle(b, c, d, out);
    }
  }

  // The side of a cell facing an empty one: its front edge has the bevel's
  // four lattice points, its back edge only the cell's corners, so it is a
  // fan from one back corner.
  void AddWall(int column, int row, int dx, int dy) {
    const D3DXVECTOR3 outward(static_cast<float>(dx), static_cast<float>(dy), 0);
    auto at = [&](int k, float z) {
      const int i = dx != 0 ? (dx > 0 ? 3 : 0) : k, j = dy != 0 ? (dy > 0 ? 3 : 0) : k;
      return Point(column, row, i, j, z);
    };
    const D3DXVECTOR3 corner = at(0, Back());
    for (int k = 0; k < 3; ++k) Triangle(corner, at(k, Outline()), at(k + 1, Outline()), outward);
    Triangle(corner, at(3, Outline()), at(3, Back()), outward);
  }

  std::array<std::uint8_t, kGlyphHeight> rows_;
  LetteringShape shape_;
  MeshData mesh_;
  std::map<std::array<float, 6>, std::uint16_t> shared_;
};

}  // namespace

MeshData ExtrudedGlyph(char c, const LetteringShape& shape) { return GlyphBuilder(c, shape).Build(); }

}  // namespace effects
