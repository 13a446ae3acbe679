// The timing mode's report: per timeline section the median and 99th
// percentile frame time and the main thread's share beside the floor, plain
// OpenGL frames of the same work measured in the same run, and the start-up
// split into its phases.
#pragma once

#include <cstdio>

#include "tools/capture/Capture.h"

namespace capture {

void PrintBenchReport(const CaptureResult& result, std::FILE* out);

}  // namespace capture
