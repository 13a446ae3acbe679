/*
 * Holds either a range, as first_ and count_, or a list of frames in moments_; an empty list means
 * a range. Share works from first_ and count_ alone, so it is for ranges.
 */
#include "tools/capture/Schedule.h"

#include <algorithm>

namespace capture {

Schedule Schedule::Range(const FrameRate& rate, std::uint32_t fromMs, std::optional<std::uint32_t> toMs) {
  Schedule s;
  s.first_ = rate.FirstFrameAtOrAfter(fromMs);
  if (toMs) {
    const std::uint64_t last = rate.FrameShownAt(*toMs);
    s.count_ = last >= s.first_ ? last - s.first_ + 1 : 0;
  }
  return s;
}

Schedule Schedule::Moments(const FrameRate& rate, const std::vector<std::uint32_t>& timesMs) {
  Schedule s;
  for (std::uint32_t ms : timesMs) {
    const std::uint64_t frame = rate.FrameShownAt(ms);
    // Two close times can fall on the same frame, which is kept once. Comparing with the last
    // entry is enough because the times ascend.
    if (s.moments_.empty() || s.moments_.back() != frame) s.moments_.push_back(frame);
  }
  s.count_ = s.moments_.size();
  return s;
}

Schedule Schedule::Share(std::uint32_t share, std::uint32_t shares, std::uint64_t lastFrame) const {
  const std::uint64_t total = count_ ? *count_ : lastFrame >= first_ ? lastFrame - first_ + 1 : 0;
  Schedule s;
  // Neighbouring parts round the same boundary, so they meet without gap or overlap: 10 frames in
  // 3 parts start at 0, 3 and 6 and hold 3, 3 and 4.
  s.first_ = first_ + total * (share - 1) / shares;
  s.count_ = first_ + total * share / shares - s.first_;
  return s;
}

std::uint64_t Schedule::Frame(std::uint64_t i) const {
  if (!moments_.empty()) return moments_[std::min<std::uint64_t>(i, moments_.size() - 1)];
  // An empty range is not clamped, since its count minus 1 would wrap.
  if (count_ && *count_ > 0) i = std::min(i, *count_ - 1);
  return first_ + i;
}

std::optional<std::uint64_t> Schedule::Count() const { return count_; }

}  // namespace capture
