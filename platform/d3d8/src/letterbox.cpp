/*
 * Fits the picture to the window's width or its height, whichever runs out first, and centres it
 * along the other axis; a size of zero or less on either side gives an empty rectangle.
 */
#include "letterbox.h"

#include <algorithm>

namespace zek::d3d8 {

PixelRect Letterbox(int sourceWidth, int sourceHeight, int windowWidth, int windowHeight) {
  if (sourceWidth <= 0 || sourceHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {0, 0, 0, 0};
  // Compare the aspect ratios exactly in integers; round the scaled side.
  if (static_cast<long long>(windowWidth) * sourceHeight <= static_cast<long long>(windowHeight) * sourceWidth) {
    // Adding half the divisor rounds to the nearest pixel: 640x480 in a 1000x1000 window gives
    // 960640 / 1280 = 750 rows, placed at y = 125.
    const int height = static_cast<int>((static_cast<long long>(windowWidth) * sourceHeight * 2 + sourceWidth) /
                                        (2LL * sourceWidth));
    return {0, (windowHeight - height) / 2, windowWidth, height};
  }
  const int width = static_cast<int>((static_cast<long long>(windowHeight) * sourceWidth * 2 + sourceHeight) /
                                     (2LL * sourceHeight));
  return {(windowWidth - width) / 2, 0, width, windowHeight};
}

}  // namespace zek::d3d8
