// Times the host's start-up phases through its phase hook: each phase counts
// only its own time (a phase nested in another is taken out of the outer
// one), so the phases and the rest add up to the whole start-up.
#pragma once

#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

#include "host/StartupPhases.h"

namespace capture {

// Seconds from the settings dialog's confirmation to the first frame of the
// show, and their split.
struct StartupSplit {
  double total = 0;
  std::array<double, static_cast<int>(StartupPhase::kCount)> phases{};  // exclusive
  double firstFrame = 0;  // from the clock's start to the first frame presented
};

class StartupTimer {
 public:
  using Clock = std::chrono::steady_clock;

  // Listens to the host's phases until destroyed.
  StartupTimer();
  ~StartupTimer();
  StartupTimer(const StartupTimer&) = delete;
  StartupTimer& operator=(const StartupTimer&) = delete;

  void OnPhase(StartupPhase phase, bool begins, Clock::time_point now);
  void OnShowStarts(Clock::time_point now) { showStart_ = now; }
  // The first call counts.
  void OnFirstFrame(Clock::time_point now) {
    if (firstFrame_ == Clock::time_point{}) firstFrame_ = now;
  }

  // Nothing for a start-up that did not reach its first frame.
  StartupSplit Split() const;

 private:
  struct Open {
    StartupPhase phase;
    Clock::time_point start;
    double nested;  // seconds of the phases that ran inside it
  };

  std::vector<Open> open_;
  StartupSplit split_;
  Clock::time_point confirmed_{}, showStart_{}, firstFrame_{};
};

// One line: the total and each phase that took time, in start-up order.
void PrintStartupSplit(const StartupSplit& split, std::FILE* out);

}  // namespace capture
