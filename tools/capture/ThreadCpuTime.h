// CPU time of the calling thread, for the bench's main-thread figures.
#pragma once

#include <time.h>

namespace capture {

inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace capture
