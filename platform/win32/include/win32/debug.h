// Win32 layer: debugger output, which goes to stderr unchanged.
#pragma once

#include <cstddef>
#include <string>

#include "win32/types.h"

extern "C" void OutputDebugStringA(LPCSTR text);

// This layer's own: what was written to the debugger output since a mark, so
// that the host can show a part's reason for failing next to its own message.
// A mark counts every character ever written; at most the last 4 KB are kept.
std::size_t ZekDebugOutputMark();
std::string ZekDebugOutputSince(std::size_t mark);
