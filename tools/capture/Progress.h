// The progress line on stderr: a bar, the frame, the timeline time and the
// time left, redrawn at most a few times a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace capture {

class Progress {
 public:
  Progress(std::optional<std::uint64_t> total, bool quiet) : total_(total), quiet_(quiet) {}
  // For a range without end, once the show's length is known.
  void SetTotal(std::uint64_t total) { total_ = total; }
  void Update(std::uint64_t done, std::uint32_t timeMs);
  void Done();

 private:
  std::optional<std::uint64_t> total_;
  bool quiet_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastDrawn_{};
};

}  // namespace capture
