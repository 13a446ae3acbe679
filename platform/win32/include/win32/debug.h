// Win32 layer: debugger output.
#pragma once

#include "win32/types.h"
