// Win32 layer: named file mappings, private to the process.
#pragma once

#include "win32/types.h"
