/*
 * Books the time of nested start-up phases as the host's hook reports them. Open phases form a
 * stack: when one ends, its own time goes to the split and its whole time to the phase around it.
 * Split then adds the total and the first frame's share from the recorded moments.
 */
#include "tools/capture/StartupTimer.h"

#include <algorithm>

namespace capture {

namespace {

// The hook carries no object, so it finds the timer here. One timer can listen at a time.
StartupTimer* g_listening = nullptr;

void Hook(StartupPhase phase, bool begins) {
  if (g_listening) g_listening->OnPhase(phase, begins, StartupTimer::Clock::now());
}

double Seconds(StartupTimer::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

StartupTimer::StartupTimer() {
  g_listening = this;
  SetStartupPhaseHook(&Hook);
}

StartupTimer::~StartupTimer() {
  SetStartupPhaseHook(nullptr);
  g_listening = nullptr;
}

void StartupTimer::OnPhase(StartupPhase phase, bool begins, Clock::time_point now) {
  if (begins) {
    open_.push_back({phase, now, 0.0});
    return;
  }
  if (open_.empty() || open_.back().phase != phase) return;  // not one we saw begin
  const Open ended = open_.back();
  open_.pop_back();
  const double seconds = Seconds(now - ended.start);
  // If a phase of 100 ms contains one of 30 ms, the inner books 30 and the outer 100 - 30 = 70.
  split_.phases[static_cast<int>(phase)] += seconds - ended.nested;
  // Passes on the full time, which already includes anything nested deeper.
  if (!open_.empty()) open_.back().nested += seconds;
  if (phase == StartupPhase::kDialog) confirmed_ = now;
}

StartupSplit StartupTimer::Split() const {
  // A default time point stands for a moment that has not come.
  if (firstFrame_ == Clock::time_point{} || confirmed_ == Clock::time_point{}) return {};
  StartupSplit split = split_;
  split.total = Seconds(firstFrame_ - confirmed_);
  split.firstFrame = Seconds(firstFrame_ - showStart_);
  return split;
}

void PrintStartupSplit(const StartupSplit& split, std::FILE* out) {
  if (split.total <= 0) return;
  std::fprintf(out, "start-up %.0f ms from the dialog to the first frame:", split.total * 1e3);
  double accounted = split.firstFrame;
  // The archive is opened and the dialog answered before the span starts.
  for (int i = static_cast<int>(StartupPhase::kDevice); i < static_cast<int>(StartupPhase::kCount); ++i) {
    if (split.phases[i] <= 0) continue;
    std::fprintf(out, " %s %.0f,", StartupPhaseName(static_cast<StartupPhase>(i)), split.phases[i] * 1e3);
    accounted += split.phases[i];
  }
  std::fprintf(out, " first frame %.0f, the rest %.0f ms\n", split.firstFrame * 1e3,
               std::max(0.0, split.total - accounted) * 1e3);
}

}  // namespace capture
