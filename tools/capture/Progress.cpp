/*
 * Redraws one line in place by starting it with a carriage return. Update skips calls within 250
 * ms of the last drawing, and Done moves on to a new line if anything was drawn.
 */
#include "tools/capture/Progress.h"

#include <cstdio>
#include <string>

namespace capture {

void Progress::Update(std::uint64_t done, std::uint32_t timeMs) {
  const auto now = std::chrono::steady_clock::now();
  if (quiet_ || now - lastDrawn_ < std::chrono::milliseconds(250)) return;
  lastDrawn_ = now;
  drawn_ = true;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  if (!total_ || *total_ == 0) {
    std::fprintf(stderr, "\rframe %llu  %.2f s  %.1f frames/s   ", static_cast<unsigned long long>(done),
                 timeMs * 0.001, done / elapsed);
    return;
  }
  constexpr int kWidth = 30;
  const double fraction = double(done) / double(*total_);
  const int filled = int(fraction * kWidth);
  // Assumes the average speed so far: 50 of 200 frames in 10 s leave 10 * 150 / 50 = 30 s. Before
  // the first frame it shows 0 instead of dividing by zero.
  const double left = done ? elapsed * double(*total_ - done) / double(done) : 0.0;
  // The trailing spaces cover the end of a longer line drawn before.
  std::fprintf(stderr, "\r[%s%s] %3d%%  frame %llu/%llu  %.2f s  %d:%02d left   ",
               std::string(std::size_t(filled), '#').c_str(), std::string(std::size_t(kWidth - filled), ' ').c_str(),
               int(fraction * 100), static_cast<unsigned long long>(done), static_cast<unsigned long long>(*total_),
               timeMs * 0.001, int(left) / 60, int(left) % 60);
}

void Progress::Done() {
  if (drawn_) std::fputc('\n', stderr);
  drawn_ = false;
}

}  // namespace capture
