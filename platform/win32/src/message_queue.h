// The layer's message queue, as the window functions see it.
#pragma once

#include "win32/window.h"

namespace zek::win32 {

// Forgets every queued message for a window that is being destroyed.
void DropMessagesFor(HWND window);

}  // namespace zek::win32
