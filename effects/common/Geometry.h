// Builders for the shapes the parts are made of. Every builder gives smooth
// normals, texture coordinates running 0..1 along its natural directions, and
// white vertices (parts colour them afterwards).
#pragma once

#include <functional>
#include <vector>

#include "effects/common/Mesh.h"

namespace effects {

MeshData Sphere(float radius, int rings, int segments);
// An axis-aligned box centred at `centre` with half extents `half`; flat faces.
MeshData Box(const D3DXVECTOR3& centre, const D3DXVECTOR3& half);
// A rows x columns grid in the xz plane spanning width x depth, centred on the
// origin; `height` gives y at (x, z).
MeshData Grid(int columns, int rows, float width, float depth,
              const std::function<float(float x, float z)>& height);
// A tube of `sides` around the polyline `path`, radius per path point. Frames
// are carried along the path so that the tube does not twist.
MeshData Tube(const std::vector<D3DXVECTOR3>& path, const std::vector<float>& radius, int sides,
              bool closed);
// A tapered cylinder from `from` to `to`.
MeshData Segment(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float radiusFrom, float radiusTo,
                 int sides);

// The parts of `mesh` at or above the plane y = level: triangles that cross
// it are cut along it (their new corners interpolated), so that what is left
// ends exactly on the plane; vertices no triangle uses any more are dropped.
// Throws std::length_error when what is left needs more than 65536 vertices.
MeshData ClippedAbove(const MeshData& mesh, float level);

// A colour from floats 0..1 (clamped).
D3DCOLOR ColorFromValue(const D3DCOLORVALUE& c);
D3DCOLORVALUE Lerp(const D3DCOLORVALUE& a, const D3DCOLORVALUE& b, float t);

}  // namespace effects
