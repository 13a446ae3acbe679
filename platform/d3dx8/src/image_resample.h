// Rescaling 32-bit pictures: to the texture's size, and halving for the
// levels of a mip chain.
#pragma once

#include <cstdint>
#include <vector>

namespace zek {

enum class Sampling {
  Nearest,  // the source pixel under each destination pixel's centre
  Smooth,   // area average when shrinking, bilinear when enlarging
};

// src: srcWidth x srcHeight pixels 0xAARRGGBB, rows from the top. Each
// channel is filtered on its own (no premultiplication), rounded to nearest.
std::vector<uint32_t> Resample(const uint32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t dstWidth,
                               uint32_t dstHeight, Sampling sampling);

}  // namespace zek
