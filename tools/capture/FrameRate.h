// The capture's time base: a frame rate as a fraction, frame n shown at
// n * 1000 / rate milliseconds, and the audio samples that belong to each
// frame (rate / fps per frame, the remainder carried to the next).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace capture {

struct FrameRate {
  std::uint64_t numerator = 60;  // frames per `denominator` seconds
  std::uint64_t denominator = 1;

  // "60", "60000/1001", "29.97" is not accepted (use a fraction).
  static std::optional<FrameRate> Parse(std::string_view text);

  // Milliseconds at which frame `n` is shown, rounded down.
  std::uint32_t FrameTimeMs(std::uint64_t n) const;
  // The first frame shown at or after `ms`.
  std::uint64_t FirstFrameAtOrAfter(std::uint64_t ms) const;
  // The last frame shown at or before `ms`: the one on screen at that moment.
  std::uint64_t FrameShownAt(std::uint64_t ms) const;
  // Audio frames (at `sampleRate`) played before frame `n` is shown; frame n
  // owns the samples from SamplesBefore(n) to SamplesBefore(n + 1).
  std::uint64_t SamplesBefore(std::uint64_t n, std::uint32_t sampleRate) const;
  double FramesPerSecond() const { return double(numerator) / double(denominator); }
};

}  // namespace capture
