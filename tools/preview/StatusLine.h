// The preview's line at the top of the window: the time, how the clock runs,
// the transitions on screen by name, and the frame rate.
#pragma once

#include <string>

#include "tools/preview/PreviewClock.h"

namespace preview {

// "140.00 s  paused  x1  |  t_credits, t_creds_text1 x3  |  57.9 fps"; a
// loop adds "loop t_credits 127.0-161.3 s" after the speed.
std::string StatusText(const PreviewClock& clock, double framesPerSecond);

}  // namespace preview
