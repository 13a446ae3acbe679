/*
 * Parses a frame rate fraction and converts between frame numbers, milliseconds and sample counts
 * in integers. Each conversion starts from the absolute count and divides once, last, so rounding
 * errors never add up over a run.
 */
#include "tools/capture/FrameRate.h"

#include <charconv>

namespace capture {

namespace {

std::optional<std::uint64_t> ParseCount(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text such as "29.97" or "60/1/2". Zero is refused because both
  // parts serve as divisors below.
  if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 1000000) return std::nullopt;
  return value;
}

}  // namespace

std::optional<FrameRate> FrameRate::Parse(std::string_view text) {
  const std::size_t slash = text.find('/');
  const auto numerator = ParseCount(text.substr(0, slash));
  const auto denominator = slash == std::string_view::npos ? std::optional<std::uint64_t>(1)
                                                           : ParseCount(text.substr(slash + 1));
  if (!numerator || !denominator) return std::nullopt;
  return FrameRate{*numerator, *denominator};
}

// Products stay far below 2^64: n < 2^32 frames, numerator and denominator
// at most 10^6, times 1000 or a sample rate below 10^6.
std::uint32_t FrameRate::FrameTimeMs(std::uint64_t n) const {
  return static_cast<std::uint32_t>(n * 1000 * denominator / numerator);
}

std::uint64_t FrameRate::FirstFrameAtOrAfter(std::uint64_t ms) const {
  // Adding the divisor less one rounds up: at 60/1, 17 ms gives 2019 / 1000 = frame 2.
  return (ms * numerator + 1000 * denominator - 1) / (1000 * denominator);
}

std::uint64_t FrameRate::FrameShownAt(std::uint64_t ms) const { return ms * numerator / (1000 * denominator); }

std::uint64_t FrameRate::SamplesBefore(std::uint64_t n, std::uint32_t sampleRate) const {
  // At 60000/1001 and 44100 Hz, frames 1 and 2 start at samples 735 and 1471, so frame 1 owns 736.
  return n * sampleRate * denominator / numerator;
}

}  // namespace capture
