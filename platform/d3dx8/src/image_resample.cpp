/*
 * Rescales pictures one axis at a time. For each axis a table lists which source positions a
 * destination position reads and with what weights; the rows are filtered with the first table
 * into float sums, then the columns with the second. Two cases skip the tables: an unchanged size
 * is copied, and a smooth exact halving goes through integer block averages.
 */
#include "image_resample.h"

#include <algorithm>
#include <cmath>

namespace zek {
namespace {

struct Tap {
  uint32_t index;
  float weight;
};

// For each destination position along one axis, the source positions it
// reads and their weights (summing to 1).
std::vector<std::vector<Tap>> AxisTaps(uint32_t srcSize, uint32_t dstSize, Sampling sampling) {
  std::vector<std::vector<Tap>> taps(dstSize);
  const double scale = double(srcSize) / dstSize;
  for (uint32_t d = 0; d < dstSize; ++d) {
    auto& t = taps[d];
    if (sampling == Sampling::Nearest) {
      // The half takes the pixel's centre: going from 4 to 2 pixels, positions 0 and 1 read
      // sources 1 and 3. The min keeps the index inside the row.
      t.push_back({std::min(uint32_t((d + 0.5) * scale), srcSize - 1), 1.0f});
    } else if (scale > 1.0) {
      // Coverage of source pixels by the footprint [d, d+1) * scale.
      const double begin = d * scale, end = (d + 1) * scale;
      // Going from 3 to 2 pixels the scale is 1.5, so position 0 covers [0, 1.5) and reads source
      // 0 with weight 2/3 and source 1 with 1/3.
      for (uint32_t s = uint32_t(begin); s < srcSize && s < end; ++s) {
        const double covered = std::min(end, s + 1.0) - std::max(begin, double(s));
        if (covered > 0) t.push_back({s, float(covered / scale)});
      }
    } else {
      // Linear between the two source centres around this pixel's centre.
      const double at = std::clamp((d + 0.5) * scale - 0.5, 0.0, double(srcSize - 1));
      // Going from 2 to 4 pixels, position 1 lies at 0.25 and mixes sources 0 and 1 as 0.75 and
      // 0.25. The clamp above repeats the border pixel at the edges.
      const auto s0 = uint32_t(at);
      const auto s1 = std::min(s0 + 1, srcSize - 1);
      const float f = float(at - s0);
      t.push_back({s0, 1 - f});
      if (f > 0) t.push_back({s1, f});
    }
  }
  return taps;
}

struct Rgba {
  float c[4] = {0, 0, 0, 0};
  void Add(uint32_t argb, float w) {
    for (int i = 0; i < 4; ++i) c[i] += w * float(argb >> (8 * i) & 0xFF);
  }
  void Add(const Rgba& o, float w) {
    for (int i = 0; i < 4; ++i) c[i] += w * o.c[i];
  }
  uint32_t Packed() const {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= uint32_t(std::clamp(std::lround(c[i]), 0L, 255L)) << (8 * i);
    return out;
  }
};

// A side already down to 1 stays 1, so an 8x1 level still takes the quick path to 4x1.
bool Halves(uint32_t src, uint32_t dst) { return src == 2 * dst || (src == 1 && dst == 1); }

// The common mip step, exact halving: the rounded mean of each 2x2 (or 2x1)
// block in integers, equal to the area average and far quicker.
std::vector<uint32_t> HalveBox(const uint32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t dstWidth,
                               uint32_t dstHeight) {
  const uint32_t dx = srcWidth / dstWidth, dy = srcHeight / dstHeight, count = dx * dy;
  std::vector<uint32_t> out(size_t{dstWidth} * dstHeight);
  for (uint32_t y = 0; y < dstHeight; ++y)
    for (uint32_t x = 0; x < dstWidth; ++x) {
      uint32_t sum[4] = {0, 0, 0, 0};
      for (uint32_t j = 0; j < dy; ++j)
        for (uint32_t i = 0; i < dx; ++i) {
          const uint32_t p = src[size_t{y * dy + j} * srcWidth + x * dx + i];
          for (int c = 0; c < 4; ++c) sum[c] += p >> (8 * c) & 0xFF;
        }
      uint32_t packed = 0;
      // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) / 4 = 3.
      for (int c = 0; c < 4; ++c) packed |= (sum[c] + count / 2) / count << (8 * c);
      out[size_t{y} * dstWidth + x] = packed;
    }
  return out;
}

}  // namespace

std::vector<uint32_t> Resample(const uint32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t dstWidth,
                               uint32_t dstHeight, Sampling sampling) {
  if (srcWidth == dstWidth && srcHeight == dstHeight)
    return std::vector<uint32_t>(src, src + size_t{srcWidth} * srcHeight);
  if (sampling == Sampling::Smooth && Halves(srcWidth, dstWidth) && Halves(srcHeight, dstHeight))
    return HalveBox(src, srcWidth, srcHeight, dstWidth, dstHeight);
  const auto xTaps = AxisTaps(srcWidth, dstWidth, sampling);
  const auto yTaps = AxisTaps(srcHeight, dstHeight, sampling);
  // Rows first (source height x destination width), then columns.
  std::vector<Rgba> rows(size_t{srcHeight} * dstWidth);
  // The intermediate stays in floats, so that rounding to bytes happens once, in Packed.
  for (uint32_t y = 0; y < srcHeight; ++y)
    for (uint32_t x = 0; x < dstWidth; ++x)
      for (const Tap& t : xTaps[x]) rows[size_t{y} * dstWidth + x].Add(src[size_t{y} * srcWidth + t.index], t.weight);
  std::vector<uint32_t> out(size_t{dstWidth} * dstHeight);
  for (uint32_t y = 0; y < dstHeight; ++y)
    for (uint32_t x = 0; x < dstWidth; ++x) {
      Rgba sum;
      for (const Tap& t : yTaps[y]) sum.Add(rows[size_t{t.index} * dstWidth + x], t.weight);
      out[size_t{y} * dstWidth + x] = sum.Packed();
    }
  return out;
}

}  // namespace zek
