/*
 * Keeps one show time that wall time or the user's jumps move. Jumps go through SeekTo, which
 * clamps and snaps the time and raises `jumped_` for TakeJump to collect; plain playing adds to
 * the time without snapping. The looped span is kept as an index into `spans_`, which stays as
 * constructed.
 */
#include "tools/preview/PreviewClock.h"

#include <algorithm>
#include <utility>

namespace preview {

namespace {

// While playing, PageUp within this much after a start goes to the start
// before it, so that pressing it again keeps going back.
constexpr double kRestartGraceMs = 500;
constexpr double kMaxSpeed = 8, kMinSpeed = 1.0 / 8;

}  // namespace

PreviewClock::PreviewClock(std::vector<Span> spans, capture::FrameRate grid, DWORD startMs)
    : spans_(std::move(spans)), grid_(grid) {
  // The end must be known before SeekTo, which clamps to it.
  for (const Span& s : spans_) endMs_ = std::max(endMs_, s.endMs);
  SeekTo(startMs);
}

// At 60 fps, 1010 ms falls in frame 60, so the time becomes 1000.
void PreviewClock::SeekTo(double ms) {
  const double clamped = std::clamp(ms, 0.0, double(endMs_));
  timeMs_ = grid_.FrameTimeMs(grid_.FrameShownAt(std::uint64_t(clamped)));
  jumped_ = true;
}

void PreviewClock::Advance(double wallSeconds) {
  if (paused_) return;
  timeMs_ += wallSeconds * 1000.0 * speed_;
  if (const Span* loop = Loop(); loop && timeMs_ > loop->endMs) {
    SeekTo(loop->startMs);
  } else if (timeMs_ >= endMs_) {
    timeMs_ = endMs_;
    paused_ = true;
  }
}

void PreviewClock::PreviousStart() {
  // Playing at 9200 ms, a start at 9000 is within the grace and is passed over; paused, it is
  // taken.
  const double grace = paused_ ? 0 : kRestartGraceMs;
  DWORD best = 0;
  for (const Span& s : spans_)
    if (s.startMs + grace < timeMs_) best = std::max(best, s.startMs);
  SeekTo(best);
}

void PreviewClock::NextStart() {
  std::optional<DWORD> best;
  for (const Span& s : spans_)
    if (s.startMs > timeMs_ && (!best || s.startMs < *best)) best = s.startMs;
  if (best) SeekTo(*best);
}

void PreviewClock::ToggleLoop() {
  if (loop_) {
    loop_.reset();
    return;
  }
  for (std::size_t i = 0; i < spans_.size(); ++i) {
    const Span& s = spans_[i];
    if (s.startMs > timeMs_ || s.endMs < timeMs_) continue;
    // `loop_` holds the best span so far. At 12000 ms, spans 9000-20000 and 9000-15000 tie on
    // start and the longer wins; a full tie keeps the first.
    const Span* chosen = Loop();
    if (!chosen || s.startMs > chosen->startMs ||
        (s.startMs == chosen->startMs && s.endMs - s.startMs > chosen->endMs - chosen->startMs))
      loop_ = i;
  }
}

void PreviewClock::Faster() { speed_ = std::min(speed_ * 2, kMaxSpeed); }
void PreviewClock::Slower() { speed_ = std::max(speed_ / 2, kMinSpeed); }

std::vector<const Span*> PreviewClock::ActiveAt(double ms) const {
  std::vector<const Span*> active;
  for (const Span& s : spans_)
    if (s.startMs <= ms && ms <= s.endMs) active.push_back(&s);
  return active;
}

bool PreviewClock::TakeJump() { return std::exchange(jumped_, false); }

}  // namespace preview
