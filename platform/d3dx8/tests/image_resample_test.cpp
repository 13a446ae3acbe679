/*
 * Runs Resample on tiny pictures whose results can be worked out by hand, covering smooth and
 * nearest sampling, shrinking, enlarging and equal sizes. Comparing whole vectors checks the pixel
 * count too.
 */
#include "image_resample.h"

#include <gtest/gtest.h>

namespace {

using zek::Resample;
using zek::Sampling;
using Pixels = std::vector<uint32_t>;

// Grey pixels g as 0xFFgggggg, so that every channel carries the value.
Pixels Grey(std::initializer_list<uint32_t> values) {
  // Values must stay within 255, or they would carry into the next channel.
  Pixels p;
  for (uint32_t v : values) p.push_back(0xFF000000u | v * 0x010101u);
  return p;
}

struct ResampleCase {
  const char* what;
  Pixels src;
  uint32_t srcWidth, srcHeight, dstWidth, dstHeight;
  Sampling sampling;
  Pixels expected;
};

TEST(Resample, MatchesTheFilterDefinitions) {
  // Halves round up: (10 + 21) / 2 = 15.5 gives 16. From three pixels to two, each result spans
  // 1.5 sources: (30 + 60 / 2) / 1.5 = 40.
  const ResampleCase cases[] = {
      {"2x2 blocks, rounded mean", Grey({0, 2, 10, 20, 1, 1, 30, 40}), 4, 2, 2, 1, Sampling::Smooth, Grey({1, 25})},
      {"column pairs", Grey({10, 21, 200, 255}), 1, 4, 1, 2, Sampling::Smooth, Grey({16, 228})},
      {"odd width: area weights", Grey({30, 60, 90}), 3, 1, 2, 1, Sampling::Smooth, Grey({40, 80})},
      {"enlarging: linear between centres", Grey({0, 200}), 2, 1, 4, 1, Sampling::Smooth, Grey({0, 50, 150, 200})},
      {"nearest", Grey({1, 2, 3}), 3, 1, 6, 1, Sampling::Nearest, Grey({1, 1, 2, 2, 3, 3})},
      {"nearest shrinking", Grey({1, 2, 3, 4}), 4, 1, 2, 1, Sampling::Nearest, Grey({2, 4})},
      {"same size is a copy", {0x12345678, 0x9ABCDEF0}, 2, 1, 2, 1, Sampling::Smooth, {0x12345678, 0x9ABCDEF0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Resample(c.src.data(), c.srcWidth, c.srcHeight, c.dstWidth, c.dstHeight, c.sampling), c.expected)
        << c.what;
}

TEST(Resample, ChannelsAreFilteredSeparately) {
  // Alpha does not weight colour: the fully transparent red still contributes half, 127.5 rounded
  // to 0x80.
  const Pixels src = {0x00FF0000, 0xFF0000FF};
  EXPECT_EQ(Resample(src.data(), 2, 1, 1, 1, Sampling::Smooth), Pixels{0x80800080});
}

}  // namespace
