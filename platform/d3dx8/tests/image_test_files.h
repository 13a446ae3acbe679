// Small picture files built in memory for the decoder and texture tests.
#pragma once

#include <cstdint>
#include <vector>

namespace zek::test {

using Bytes = std::vector<uint8_t>;

// A TGA header followed by `pixels` (already in the file's order and coding).
Bytes MakeTga(uint8_t imageType, uint8_t bitsPerPixel, uint8_t descriptor, uint16_t width,
              uint16_t height, const Bytes& pixels, const Bytes& imageId = {});

// A JPEG of `argb` pixels (top row first) at quality 100; grey when
// `components` is 1 (the green channel is used).
Bytes MakeJpeg(const std::vector<uint32_t>& argb, int width, int height, int components = 3);

}  // namespace zek::test
