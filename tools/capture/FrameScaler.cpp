/*
 * Converts a BGRX picture to packed RGB at a fixed output size. Equal sizes take a plain row copy;
 * otherwise the picture is placed centred in the output and each pixel inside that rectangle is
 * blended from up to four source pixels in 16.16 fixed point.
 */
#include "tools/capture/FrameScaler.h"

#include <algorithm>

namespace capture {

PlacedRect PlaceKeepingAspect(Size source, Size output) {
  // Wider output than source: full height, bars left and right.
  const bool pillar = std::int64_t(output.width) * source.height >= std::int64_t(output.height) * source.width;
  // 640x480 into 1920x1080 gives width 1080 * 640 / 480 = 1440, leaving bars of 240 on each side.
  const int width = pillar ? int(std::int64_t(output.height) * source.width / source.height) : output.width;
  const int height = pillar ? output.height : int(std::int64_t(output.width) * source.height / source.width);
  return {(output.width - width) / 2, (output.height - height) / 2, width, height};
}

namespace {

constexpr int kFractionBits = 16;

// Source coordinate of output pixel `i` (centre to centre) in 16.16 fixed
// point, clamped to the first and last source pixel.
std::int64_t SourcePosition(int i, int outputLength, int sourceLength) {
  // The shift applies to the whole product, so the division keeps the fraction. Scaling 2 pixels
  // to 4, pixel 1 has its centre at 0.75, which is position 0.25 once the half pixel is taken off.
  const std::int64_t centre = ((2 * std::int64_t(i) + 1) * sourceLength << kFractionBits) / (2 * outputLength);
  const std::int64_t p = centre - (std::int64_t(1) << (kFractionBits - 1));
  // Pixel 0 of that example would fall at -0.25; clamping repeats the edge pixel instead of
  // reading outside the row.
  return std::clamp<std::int64_t>(p, 0, std::int64_t(sourceLength - 1) << kFractionBits);
}

void CopyRow(const std::uint8_t* bgrx, int width, std::uint8_t* rgb) {
  for (int x = 0; x < width; ++x, bgrx += 4, rgb += 3) {
    rgb[0] = bgrx[2];
    rgb[1] = bgrx[1];
    rgb[2] = bgrx[0];
  }
}

}  // namespace

void FrameScaler::Convert(const std::uint8_t* bgrx, Size source, int pitch, std::vector<std::uint8_t>& rgb) const {
  // Zeroing the whole buffer makes the bars black, since the loops below write only inside the
  // placed rectangle.
  rgb.assign(std::size_t(output_.width) * output_.height * 3, 0);
  if (source == output_) {
    for (int y = 0; y < source.height; ++y) CopyRow(bgrx + std::size_t(y) * pitch, source.width, &rgb[std::size_t(y) * source.width * 3]);
    return;
  }
  const PlacedRect r = PlaceKeepingAspect(source, output_);
  constexpr std::int64_t one = std::int64_t(1) << kFractionBits;
  for (int y = 0; y < r.height; ++y) {
    const std::int64_t sy = SourcePosition(y, r.height, source.height);
    // On the last row y1 stays at y0, so no row past the source is read.
    const int y0 = int(sy >> kFractionBits), y1 = std::min(y0 + 1, source.height - 1);
    const std::int64_t fy = sy & (one - 1);
    const std::uint8_t* row0 = bgrx + std::size_t(y0) * pitch;
    const std::uint8_t* row1 = bgrx + std::size_t(y1) * pitch;
    std::uint8_t* out = &rgb[(std::size_t(r.y + y) * output_.width + r.x) * 3];
    for (int x = 0; x < r.width; ++x, out += 3) {
      const std::int64_t sx = SourcePosition(x, r.width, source.width);
      const int x0 = int(sx >> kFractionBits), x1 = std::min(x0 + 1, source.width - 1);
      const std::int64_t fx = sx & (one - 1);
      for (int c = 0; c < 3; ++c) {
        const int b = 2 - c;  // RGB from BGRX
        const std::int64_t top = row0[x0 * 4 + b] * (one - fx) + row0[x1 * 4 + b] * fx;
        const std::int64_t bottom = row1[x0 * 4 + b] * (one - fx) + row1[x1 * 4 + b] * fx;
        const std::int64_t v = top * (one - fy) + bottom * fy;
        // The four weights sum to 2^32, so the shift by 32 restores the 0 to 255 range; adding
        // half of that first rounds to nearest.
        out[c] = std::uint8_t((v + (one * one / 2)) >> (2 * kFractionBits));
      }
    }
  }
}

}  // namespace capture
