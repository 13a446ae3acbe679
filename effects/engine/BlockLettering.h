// Solid lettering from the block font: each glyph's pixels merged into one
// extruded solid whose outline is bevelled, so that the edges catch light.
// The front face lies at z = -depth / 2 (towards a camera looking along +z),
// the back at +depth / 2; one pixel is `cell` wide; the glyph is centred on
// the origin. Faces are flat and the solid is closed: every edge is shared
// by exactly two triangles.
#pragma once

#include "effects/common/Mesh.h"

namespace effects {

struct LetteringShape {
  float cell;   // size of one font pixel
  float depth;  // front to back
  float bevel;  // width and depth of the chamfer, as a part of the cell (below 0.5)
};

MeshData ExtrudedGlyph(char c, const LetteringShape& shape);

}  // namespace effects
