// The Win32 calls the system makes, on Linux. Each header below is one
// service of the layer; this one gathers them, as the Win32 umbrella does.
#pragma once

#include "win32/types.h"
#include "win32/heap.h"
#include "win32/clock.h"
#include "win32/debug.h"
#include "win32/message_box.h"
#include "win32/window.h"
#include "win32/dialog.h"
#include "win32/library.h"
#include "win32/file_mapping.h"
#include "win32/gdi.h"
#include "win32/entry.h"
