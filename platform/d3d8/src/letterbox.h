// Where the back buffer goes in the window: scaled to fit with its aspect
// ratio kept and centred, the rest left black (never stretched).
#pragma once

namespace zek::d3d8 {

struct PixelRect {
  int x, y, width, height;
  bool operator==(const PixelRect&) const = default;
};

PixelRect Letterbox(int sourceWidth, int sourceHeight, int windowWidth, int windowHeight);

}  // namespace zek::d3d8
