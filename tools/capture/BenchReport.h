// The timing mode's report: per timeline section the median and 99th
// percentile frame time beside the floor of a plain OpenGL loop with as many
// full-screen passes, and the start-up split into its phases.
#pragma once

#include <cstdio>

#include "tools/capture/Capture.h"

namespace capture {

void PrintBenchReport(const CaptureResult& result, std::FILE* out);

}  // namespace capture
