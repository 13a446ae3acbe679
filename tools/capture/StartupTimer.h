// Time spent in the start-up's archive opening, picture loading and part
// loading, measured by link-time wrappers around those host functions (the
// program is linked with --wrap for them), so the host needs no change.
#pragma once

#include "tools/capture/Capture.h"

namespace capture {

// Sums of the wrapped calls' durations since the program started.
StartupTimes MeasuredStartupPhases();

}  // namespace capture
