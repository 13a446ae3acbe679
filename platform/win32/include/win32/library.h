// Win32 layer: dynamic libraries.
#pragma once

#include "win32/types.h"
