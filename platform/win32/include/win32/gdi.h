// Win32 layer: GDI-style text rasterisation into a 32-bit bitmap.
#pragma once

#include "win32/types.h"
