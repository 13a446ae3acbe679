// Which frames a capture shows: a range of timeline times or single moments,
// as frame numbers of the frame rate.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/capture/FrameRate.h"

namespace capture {

class Schedule {
 public:
  // Every frame from `fromMs` to `toMs` (none: without end).
  static Schedule Range(const FrameRate& rate, std::uint32_t fromMs, std::optional<std::uint32_t> toMs);
  // The frame on screen at each of `timesMs` (ascending).
  static Schedule Moments(const FrameRate& rate, const std::vector<std::uint32_t>& timesMs);

  // The share'th of `shares` contiguous parts of a range, split by frame
  // count; `lastFrame` ends a range without end.
  Schedule Share(std::uint32_t share, std::uint32_t shares, std::uint64_t lastFrame) const;

  // The i-th frame shown, counting from 0; past the end, the last one.
  std::uint64_t Frame(std::uint64_t i) const;
  // Frames in all; none when the range has no end.
  std::optional<std::uint64_t> Count() const;
  bool IsRange() const { return moments_.empty(); }

 private:
  std::uint64_t first_ = 0;
  std::optional<std::uint64_t> count_;
  std::vector<std::uint64_t> moments_;
};

}  // namespace capture
