// Win32 layer: where the message queue takes its input from.
//
// By default input comes from SDL's events for the layer's windows. A test
// installs its own source to feed made-up input, one message per call.
#pragma once

#include "win32/window.h"

// Fills *message with the next input message and returns TRUE, or returns
// FALSE when no input is waiting. Asked only when no posted message is queued.
using ZekMessageSource = BOOL (*)(MSG* message);

// Replaces the input source; null restores SDL's events.
extern "C" void ZekSetMessageSource(ZekMessageSource source);
