// A live dialog: its window, the DLGPROC, the template it was built from and
// its controls with their check states and the keyboard focus. The dialog's
// windows are ordinary windows of the layer; this is what the dialog manager
// keeps beside them.
#pragma once

#include <string>
#include <vector>

#include "dialog_template.h"
#include "win32/dialog.h"

namespace zek::win32 {

enum class ControlKind {
  PushButton,
  DefaultPushButton,
  CheckBox,
  AutoCheckBox,
  RadioButton,
  AutoRadioButton,
  GroupBox,
  Text,
  Other,
};

struct DialogControl {
  HWND handle = nullptr;
  int id = 0;
  ControlKind kind = ControlKind::Other;
  DialogUnitsRect rect;
  UINT check = BST_UNCHECKED;
};

struct Dialog {
  HWND handle = nullptr;
  DLGPROC procedure = nullptr;
  DialogTemplate layout;
  std::vector<DialogControl> controls;  // template order
  int focus = -1;                       // index into controls, -1 for none
  bool ended = false;
  INT_PTR result = -1;

  DialogControl* Find(HWND control);
  DialogControl* FindId(int id);
  int IndexOf(HWND control) const;
};

ControlKind KindOf(const DialogItem& item);
bool IsButtonKind(ControlKind kind);
bool IsRadioKind(ControlKind kind);

// Live dialogs, found by their window or by one of their controls' windows.
Dialog* FindDialog(HWND dialog);
Dialog* FindDialogOfControl(HWND control);
Dialog* NewestDialog();

// Style bits of a control's window (it may be changed by EnableWindow,
// ShowWindow and SetWindowLongA at any time).
bool IsControlEnabled(const DialogControl& control);
bool IsControlVisible(const DialogControl& control);
bool StartsGroup(const Dialog& dialog, std::size_t index);

// What a click on a button does: automatic check boxes toggle, automatic
// radio buttons check themselves and clear the other radio buttons of their
// group; then the dialog gets WM_COMMAND with BN_CLICKED. Nothing for a
// disabled control.
void ClickControl(Dialog& dialog, DialogControl& control);

// The pixel size of a dialog unit comes from the dialog font: a horizontal
// unit is a quarter of the average character width, a vertical one an eighth
// of the character height.
struct DialogBaseUnits {
  int x = 6;   // average character width, pixels
  int y = 13;  // character height, pixels
  RECT ToPixels(const DialogUnitsRect& r) const;
};

// Builds the dialog's window and controls from the template (hidden) and
// sends WM_INITDIALOG; null when a window cannot be created.
Dialog* CreateDialogWindows(HINSTANCE instance, DialogTemplate layout, const DialogBaseUnits& units,
                            HWND owner, DLGPROC procedure, LPARAM initParam);
void DestroyDialog(Dialog* dialog);

// Reads the template (at most `size` bytes), builds the dialog and runs it
// until EndDialog; the dialog's result, or -1.
INT_PTR RunModalDialog(HINSTANCE instance, const void* data, std::size_t size, HWND owner, DLGPROC procedure,
                       LPARAM initParam);

}  // namespace zek::win32
