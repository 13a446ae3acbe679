// How many cores this process may run on (its affinity, not the machine's
// count), for sizing pools of worker threads.
#pragma once

#include <sched.h>

#include <algorithm>
#include <thread>

inline unsigned UsableCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int count = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
  return count > 0 ? static_cast<unsigned>(count) : std::max(1u, std::thread::hardware_concurrency());
}
