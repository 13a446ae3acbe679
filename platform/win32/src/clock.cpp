/*
 * Supplies a millisecond tick from an installed source, or from the system's monotonic clock,
 * which setting the wall clock does not move.
 */
#include "win32/clock.h"

#include <ctime>

namespace {

ZekClockSource g_clockSource = nullptr;

DWORD MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Widened before multiplying; 12 s and 345678901 ns give 12345.
  const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                  static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<DWORD>(ms);  // wraps at 2^32 as intended
}

}  // namespace

extern "C" DWORD timeGetTime() {
  return g_clockSource ? g_clockSource() : MonotonicMilliseconds();
}

extern "C" void ZekSetClockSource(ZekClockSource source) { g_clockSource = source; }
