// Beyond Direct3D: how much later than its Present a frame reaches the
// screen. The device shows a frame from a thread of its own while the next
// one is drawn; a program that keeps pictures in time with sound draws each
// frame for the moment it will be seen.
#pragma once

#include "d3d8/types.h"

// Milliseconds, a running average over the last frames; 0 before the first
// frame, when frames are shown as Present returns, and while a present hook
// is installed (its owner keeps the clock).
extern "C" DWORD ZekPresentLatencyMs();
