// The virtual 640 x 480 screen on which pictures keep their pixel size at any
// resolution: an orthographic view 640 wide and 480 high (y up), seen from
// 10 units in front of the plane z = 0.
#pragma once

#include <d3d8.h>
#include <d3dx8.h>

class IndexList;
class VertexList;

constexpr float kVirtualWidth = 640.0f;
constexpr float kVirtualHeight = 480.0f;

// The view (eye at (0, 0, -10) looking at the origin, y up) and projection
// (width 640, height 480, depth 1 to 1000) of the virtual screen.
void VirtualScreenMatrices(D3DXMATRIX& view, D3DXMATRIX& projection);

// Adds a width x height picture whose top-left corner is the top-left corner
// of the virtual screen: corners top left, top right, bottom left, bottom
// right, with the indices 0, 1, 2, 1, 3, 2. The texture coordinates run from
// one pixel of the chosen resolution (1 / creationWidth, 1 / creationHeight)
// to 1 plus that pixel, so that with wrap addressing the last sliver of each
// row and column samples the picture's first column and row: part of the look.
void AddVirtualScreenPicture(VertexList& vertices, IndexList& indices, float width, float height,
                             UINT creationWidth, UINT creationHeight);
