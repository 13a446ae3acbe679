/*
 * Computes the copies' weights and corner coordinates from its arguments alone, with no state or
 * device. The copy count must be positive, since both functions divide by it.
 */
#include "renderers/ZoomBlurCopies.h"

#include <cmath>

DWORD ZoomBlurWeight(int copy, int copies) {
  // Five copies weigh 85, 68, 51, 34 and 17, 255 in all; three weigh 85, 56 and 28.
  return static_cast<DWORD>((copies - copy) * 85 / copies);
}

std::vector<TexCoord> ZoomBlurTexCoords(DWORD elapsedMs, int copies, float period, float zoomAmount) {
  std::vector<TexCoord> corners;
  corners.reserve(static_cast<size_t>(copies) * 4);
  // The elapsed time is taken as an unsigned number; near 2^32 a float would
  // lose whole milliseconds, so the phases are computed in double.
  const double d = static_cast<double>(elapsedMs);
  const float zoomSwell = static_cast<float>(0.5 - 0.5 * std::cos(d / period));
  const float turnSwell = static_cast<float>(0.5 - 0.5 * std::cos(d * 0.00033333333));
  for (int i = 0; i < copies; ++i) {
    // Copy 0 gets no inset and no turn, so it always shows the picture unchanged. At full swell,
    // copies 1 and 2 of four turn by 22.5 and -45 degrees.
    const float s = zoomSwell * (static_cast<float>(i) * zoomAmount / static_cast<float>(copies));
    const float direction = (i % 2 == 1) ? 90.0f : -90.0f;
    const float degrees = turnSwell * direction * static_cast<float>(i) / static_cast<float>(copies);
    const float r = degrees * 0.017453292f;
    const float c = std::cos(r), sn = std::sin(r);
    const TexCoord square[4] = {{s, s}, {1 - s, s}, {1 - s, 1 - s}, {s, 1 - s}};
    for (const TexCoord& corner : square) {
      const float x = corner.u - 0.5f, y = corner.v - 0.5f;
      corners.push_back({x * c - y * sn + 0.5f, y * c + x * sn + 0.5f});
    }
  }
  return corners;
}
