// Win32 layer: debugger output, which goes to stderr unchanged.
#pragma once

#include "win32/types.h"

extern "C" void OutputDebugStringA(LPCSTR text);
