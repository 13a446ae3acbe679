// The arithmetic of the zoom-blur copies: their weights and, for a moment of
// the motion, the texture coordinates of each copy's four corners.
#pragma once

#include <vector>

#include <d3d8.h>

struct TexCoord {
  float u, v;
};
static_assert(sizeof(TexCoord) == 8);

// Copy i's weight out of 255: (copies - i) * 85 / copies, integer division.
DWORD ZoomBlurWeight(int copy, int copies);

// The corners (top left, top right, bottom right, bottom left) of every copy,
// `elapsedMs` after the motion's start (already wrapped as unsigned 32-bit).
// Copy i shows the square from s to 1 - s, s = (0.5 - 0.5 cos(d / period)) *
// (i * zoomAmount / copies), turned about the picture's centre by
// (0.5 - 0.5 cos(d * 0.00033333333)) * (+90 for odd i, -90 for even i) * i /
// copies degrees. 4 * copies entries.
std::vector<TexCoord> ZoomBlurTexCoords(DWORD elapsedMs, int copies, float period, float zoomAmount);
