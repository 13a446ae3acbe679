// Turns the presented back buffer into an output picture: B, G, R, X pixels
// to packed RGB, scaled to the output size with the aspect ratio kept and the
// rest black (pillarboxed or letterboxed). Integer arithmetic only, so that
// the same input gives the same output everywhere.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/capture/Options.h"

namespace capture {

struct PlacedRect {
  int x, y, width, height;
  bool operator==(const PlacedRect&) const = default;
};

// Where a source of size `source` lands inside `output`: as large as fits,
// centred.
PlacedRect PlaceKeepingAspect(Size source, Size output);

class FrameScaler {
 public:
  explicit FrameScaler(Size output) : output_(output) {}
  // `bgrx` holds `source.height` rows of `pitch` bytes; `rgb` is resized to
  // output width * height * 3.
  void Convert(const std::uint8_t* bgrx, Size source, int pitch, std::vector<std::uint8_t>& rgb) const;
  Size output() const { return output_; }

 private:
  Size output_;
};

}  // namespace capture
