// Win32 layer: message boxes, shown with SDL2 with a single OK button. The text
// also goes to stderr, so that it is seen when no display is available.
#pragma once

#include "win32/types.h"

// Buttons: only OK is offered.
constexpr UINT MB_OK = 0x00000000;
// Icons.
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONHAND = MB_ICONERROR;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_ICONMASK = 0x000000F0;
// Result.
constexpr int IDOK = 1;

// Shows `text` under `caption` and returns IDOK when the user closes the box.
extern "C" int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Test seam: while a hook is set, MessageBoxA writes the text to stderr and
// hands the call to the hook instead of showing a box; its result is
// returned. Null restores the real box.
using ZekMessageBoxHook = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
extern "C" void ZekSetMessageBoxHook(ZekMessageBoxHook hook);
