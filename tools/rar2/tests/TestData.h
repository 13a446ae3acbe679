// Deterministic sample data of the kinds the packer meets.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace rartest {

using Bytes = std::vector<std::uint8_t>;

// The same seed gives the same text everywhere, since the output of mt19937 is fixed by the
// standard; another seed gives a different word order.
inline Bytes Text(std::size_t size, unsigned seed = 1) {
  static const char* const kWords[] = {"the", "demo", "archive", "window", "render", "texture", "of", "and",
                                       "a", "part", "transition", "music", "frame", "time", "shader", "to",
                                       "is", "with", "for", "each", "layer", "picture", "loader", "state"};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < size) {
    s += kWords[rng() % std::size(kWords)];
    s += (rng() % 11 == 0) ? ".\n" : " ";
  }
  // The loop overshoots by up to a word and its separator, so the cut may fall inside a word.
  s.resize(size);
  return Bytes(s.begin(), s.end());
}

// A 24-bit picture: smooth gradients with a little noise.
inline Bytes Picture(unsigned width, unsigned height) {
  std::mt19937 rng(7);
  Bytes b;
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x) {
      // The cast wraps modulo 256: x = 255 with noise 3 is stored as 2.
      b.push_back(static_cast<std::uint8_t>(x + (rng() & 3)));
      b.push_back(static_cast<std::uint8_t>(y * 2 + (rng() & 3)));
      b.push_back(static_cast<std::uint8_t>((x + y) / 2));
    }
  return b;
}

// Keeps the low byte of each draw, leaving next to no redundancy to compress.
inline Bytes Random(std::size_t size, unsigned seed = 3) {
  std::mt19937 rng(seed);
  Bytes b(size);
  for (auto& v : b) v = static_cast<std::uint8_t>(rng());
  return b;
}

// 16-bit little-endian stereo PCM: two tones with a little noise.
inline Bytes Pcm(std::size_t frames) {
  std::mt19937 rng(5);
  Bytes b;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / 44100.0;
    for (double f : {440.0, 660.0}) {
      // The noise runs from -32 to 31, so the peak stays near 9031, well within 16 bits.
      const auto v = static_cast<std::int16_t>(9000 * std::sin(2 * M_PI * f * t) + static_cast<int>(rng() % 64) - 32);
      b.push_back(static_cast<std::uint8_t>(v & 0xFF));
      // Negative samples keep their two's complement form: -2 becomes the bytes FE FF.
      b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
  }
  return b;
}

}  // namespace rartest
