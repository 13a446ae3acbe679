// Win32 layer: the process heap.
#pragma once

#include "win32/types.h"
