// Moving the show to a time it has not just played. The timeline is seeked
// there, and the frames just before it are drawn without being shown: the
// picture overlays average their level over the last frames they drew, so a
// frame after a jump matches the frame of a run that played up to it.
#pragma once

#include <cstdint>

namespace capture {

// The picture overlays keep the levels of their last ten frames.
inline constexpr std::uint64_t kPrerollFrames = 10;

// The first frame to draw, unseen, for a jump to frame `target`.
inline std::uint64_t PrerollStart(std::uint64_t target) {
  return target > kPrerollFrames ? target - kPrerollFrames : 0;
}

}  // namespace capture
