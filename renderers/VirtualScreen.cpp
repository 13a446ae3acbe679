/*
 * Supplies the camera and the quad for pictures measured in virtual pixels. Both functions use the
 * same constants, so a corner at (-320, 240) lands on the viewport's top left.
 */
#include "renderers/VirtualScreen.h"

#include <cstdint>

#include "graphics/GeometryLists.h"
#include "graphics/ScreenQuad.h"

void VirtualScreenMatrices(D3DXMATRIX& view, D3DXMATRIX& projection) {
  D3DXMatrixOrthoLH(&projection, kVirtualWidth, kVirtualHeight, 1.0f, 1000.0f);
  const D3DXVECTOR3 eye(0.0f, 0.0f, -10.0f), target(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
  D3DXMatrixLookAtLH(&view, &eye, &target, &up);
}

void AddVirtualScreenPicture(VertexList& vertices, IndexList& indices, float width, float height,
                             UINT creationWidth, UINT creationHeight) {
  const float left = -kVirtualWidth / 2, top = kVirtualHeight / 2;
  // A creation width of 800 gives du = 0.00125, so u runs from 0.00125 to 1.00125. Neither
  // creation size may be zero.
  const float du = 1.0f / static_cast<float>(creationWidth);
  const float dv = 1.0f / static_cast<float>(creationHeight);
  const ScreenQuadVertex corners[] = {
      {left, top, 0, du, dv},
      {width + left, top, 0, 1 + du, dv},
      {left, top - height, 0, du, 1 + dv},
      {width + left, top - height, 0, 1 + du, 1 + dv},
  };
  for (const ScreenQuadVertex& corner : corners) vertices.Add(&corner);
  vertices.Upload();
  // Both triangles run clockwise and share the edge from top right to bottom left.
  for (const std::uint16_t index : {0, 1, 2, 1, 3, 2}) indices.Add(index);
  indices.Upload();
}
