// Win32 layer: window class, windows, cursor and the message queue.
#pragma once

#include "win32/types.h"
