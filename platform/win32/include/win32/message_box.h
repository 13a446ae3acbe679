// Win32 layer: message boxes.
#pragma once

#include "win32/types.h"
