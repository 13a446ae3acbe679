// Win32 layer: the millisecond clock.
#pragma once

#include "win32/types.h"

// Milliseconds from a monotonic clock, wrapping at 2^32 like the system timer.
extern "C" DWORD timeGetTime();

// A test replaces the clock with its own; null restores the monotonic clock.
using ZekClockSource = DWORD (*)();
extern "C" void ZekSetClockSource(ZekClockSource source);
