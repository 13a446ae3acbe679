// The preview's clock: the show's time as the user drives it. It plays at a
// speed, pauses, seeks, jumps between transition starts and loops one
// transition's span. Seeks land on frames of the capture tool's frame grid,
// so that a frame after a seek is the capture's frame at that time.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/capture/FrameRate.h"

namespace preview {

struct Span {
  std::string name;
  DWORD startMs, endMs;  // both shown
};

class PreviewClock {
 public:
  // `spans` in timeline order; the clock starts paused at `startMs`.
  PreviewClock(std::vector<Span> spans, capture::FrameRate grid, DWORD startMs);

  // Moves on by `wallSeconds` of real time at the speed. Past the looped
  // span's end it jumps back to its start; at the show's end it pauses.
  void Advance(double wallSeconds);

  double TimeMs() const { return timeMs_; }
  bool Paused() const { return paused_; }
  double Speed() const { return speed_; }
  const Span* Loop() const { return loop_ ? &spans_[*loop_] : nullptr; }
  DWORD EndMs() const { return endMs_; }

  void TogglePause() { paused_ = !paused_; }
  void SeekTo(double ms);
  void SeekBy(double deltaMs) { SeekTo(timeMs_ + deltaMs); }
  // The latest transition start a little before now (0 when none), the
  // first one after now (none: stays).
  void PreviousStart();
  void NextStart();
  // Loops the span of the transition that started last among those shown
  // now (the longest of those that started together); again: no loop.
  void ToggleLoop();
  void Faster();  // doubles, up to 8x
  void Slower();  // halves, down to 1/8x

  // The spans shown at `ms`, in timeline order.
  std::vector<const Span*> ActiveAt(double ms) const;
  // True once after each jump (a seek or the loop wrapping round).
  bool TakeJump();

 private:
  std::vector<Span> spans_;
  capture::FrameRate grid_;
  DWORD endMs_ = 0;
  double timeMs_ = 0;
  double speed_ = 1;
  bool paused_ = true;
  bool jumped_ = true;
  std::optional<std::size_t> loop_;
};

}  // namespace preview
