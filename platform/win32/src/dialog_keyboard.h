// The dialog manager's keyboard: what Tab, the arrow keys, Space, Enter and
// Escape do in a dialog, on the dialog's controls and their window styles.
#pragma once

#include "dialog_state.h"

namespace zek::win32 {

// A control that can take the focus: visible, enabled, not a group box or text.
bool CanFocus(const Dialog& dialog, std::size_t index);

// The focus after the first WM_INITDIALOG: the first control that can take it
// and is a tab stop, else the first that can take it; -1 when none can.
int FirstFocus(const Dialog& dialog);

// Handles one key press (a virtual key); true when it was a dialog key.
bool HandleDialogKey(Dialog& dialog, WPARAM virtualKey, bool shift);

}  // namespace zek::win32
