// Time spent in the start-up's archive reading, picture loading and part
// loading, measured by link-time wrappers around those host functions (the
// program is linked with --wrap for them), so the host needs no change.
#pragma once

#include "tools/capture/Capture.h"

namespace capture {

// Seconds in each phase since the program started. Phases nest (pictures
// are read from the archive, parts load pictures); each phase counts only
// its own time, so the three and the rest add up to the whole start-up.
StartupTimes MeasuredStartupPhases();

}  // namespace capture
