// Win32 layer: dialogs built from a dialog template.
//
// DialogBoxParamA reads the template from the module's resources (see
// win32/resource.h), creates the dialog window and one child window per
// control item with the item's class, style, id, text and rectangle, sends
// WM_INITDIALOG and runs the dialog modally until EndDialog: an SDL window
// with the caption, sized from dialog units and the dialog font's metrics,
// drawn with Dear ImGui. Keyboard as a dialog has it: Tab and Shift+Tab move
// between tab stops, arrow keys within a group (checking an automatic radio
// button they land on), Space clicks the focused button, Enter the default
// button, Escape and the close box send IDCANCEL. Disabled controls are greyed
// and take no input.
#pragma once

#include "win32/types.h"
#include "win32/message_box.h"
#include "win32/resource.h"
#include "win32/window.h"

using INT_PTR = std::intptr_t;
using DLGPROC = INT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

// The in-memory template. Both records are WORD-aligned; each item record
// starts on a DWORD boundary. After DLGTEMPLATE come the menu, the window
// class and the caption (each 0x0000 for none, 0xFFFF and an ordinal, or a
// zero-terminated UTF-16 string), then, with DS_SETFONT, the point size
// (WORD) and the typeface (UTF-16). After each DLGITEMTEMPLATE come the class
// (0xFFFF and a predefined class atom, or a string), the text (string or
// 0xFFFF and an ordinal) and a WORD count of creation data bytes that follow.
#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;  // number of items
  short x;
  short y;
  short cx;
  short cy;
};
struct DLGITEMTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
};
#pragma pack(pop)
static_assert(sizeof(DLGTEMPLATE) == 18);
static_assert(sizeof(DLGITEMTEMPLATE) == 18);
using LPCDLGTEMPLATEA = const DLGTEMPLATE*;

// Predefined control class atoms of item templates.
constexpr WORD kDialogClassButton = 0x0080;
constexpr WORD kDialogClassEdit = 0x0081;
constexpr WORD kDialogClassStatic = 0x0082;
constexpr WORD kDialogClassListBox = 0x0083;
constexpr WORD kDialogClassScrollBar = 0x0084;
constexpr WORD kDialogClassComboBox = 0x0085;

// Dialog styles.
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_CENTER = 0x0800;

// Button styles (the low four bits are the type).
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_3STATE = 0x5;
constexpr DWORD BS_AUTO3STATE = 0x6;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD BS_TYPEMASK = 0xF;

// Static styles.
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;

// Dialog and button messages, notifications and check states.
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_CLICK = 0x00F5;
constexpr WORD BN_CLICKED = 0;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;

// Command ids of the standard buttons (IDOK is in win32/message_box.h).
constexpr int IDCANCEL = 2;

#define MAKEWPARAM(low, high) \
  (static_cast<WPARAM>((static_cast<DWORD>(static_cast<WORD>(low))) | (static_cast<DWORD>(static_cast<WORD>(high)) << 16)))

extern "C" {

// The dialog's result as given to EndDialog; -1 when the template cannot be
// found or read, or the dialog cannot be shown.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM initParam);
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                DLGPROC procedure, LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// The dialog manager's keyboard: a WM_KEYDOWN of Tab, an arrow key, Space,
// Enter or Escape for a dialog (or one of its controls) is handled as the
// dialog does it and TRUE is returned; anything else is left (FALSE).
BOOL IsDialogMessageA(HWND dialog, LPMSG message);
// Keyboard focus exists among the controls of dialogs: the focused control
// of the most recently created dialog that is still open, or null.
HWND GetFocus(void);

// Any window: WS_DISABLED cleared (enabled) or set; the result is TRUE when
// the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

// Test seam: while a driver is set, a modal dialog is built as usual (windows,
// controls, WM_INITDIALOG) but not shown; the driver is called with the
// dialog window instead of the user, and the dialog ends when the driver
// returns (with -1 unless it called EndDialog). Null restores the real dialog.
using ZekDialogDriver = void (*)(HWND dialog);
void ZekSetDialogDriver(ZekDialogDriver driver);

}  // extern "C"
