/*
 * Keeps the table of live dialogs and answers questions about their controls. AddDialog puts a
 * dialog in the table, the Find functions search it by window handle, and DestroyDialog takes it
 * out and frees it. Check states live in DialogControl and are changed here by ClickControl,
 * whereas the enabled, visible and group bits are read from the window's style at every call and
 * never cached.
 */
#include "dialog_state.h"

#include <algorithm>
#include <memory>

namespace zek::win32 {
namespace {

std::vector<std::unique_ptr<Dialog>>& LiveDialogs() {
  // Allocated once and never deleted, so no destructor runs over remaining dialogs at program
  // exit. The elements are unique_ptrs so that a Dialog keeps its address when the vector grows.
  static auto* dialogs = new std::vector<std::unique_ptr<Dialog>>();
  return *dialogs;
}

DWORD StyleOf(const DialogControl& control) {
  return static_cast<DWORD>(GetWindowLongA(control.handle, GWL_STYLE));
}

int MulDivRounded(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  // Rounds halves away from zero; the denominator must be positive. 7 * 6 / 4 is (42 + 2) / 4 =
  // 11, and -7 gives -11. The 64-bit product keeps the multiplication from overflowing.
  return static_cast<int>((product + (product >= 0 ? denominator / 2 : -denominator / 2)) / denominator);
}

}  // namespace

DialogControl* Dialog::Find(HWND control) {
  const int i = IndexOf(control);
  return i < 0 ? nullptr : &controls[std::size_t(i)];
}

DialogControl* Dialog::FindId(int id) {
  for (auto& c : controls)
    if (c.id == id) return &c;
  return nullptr;
}

int Dialog::IndexOf(HWND control) const {
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (controls[i].handle == control) return int(i);
  return -1;
}

ControlKind KindOf(const DialogItem& item) {
  if (item.className == "Static") return ControlKind::Text;
  if (item.className != "Button") return ControlKind::Other;
  // The button type is a number in the low style bits, not a set of flags, so it is masked and
  // compared whole.
  switch (item.style & BS_TYPEMASK) {
    case BS_PUSHBUTTON: return ControlKind::PushButton;
    case BS_DEFPUSHBUTTON: return ControlKind::DefaultPushButton;
    case BS_CHECKBOX:
    case BS_3STATE: return ControlKind::CheckBox;
    case BS_AUTOCHECKBOX:
    case BS_AUTO3STATE: return ControlKind::AutoCheckBox;
    case BS_RADIOBUTTON: return ControlKind::RadioButton;
    case BS_AUTORADIOBUTTON: return ControlKind::AutoRadioButton;
    case BS_GROUPBOX: return ControlKind::GroupBox;
    default: return ControlKind::Other;
  }
}

bool IsButtonKind(ControlKind kind) {
  return kind != ControlKind::GroupBox && kind != ControlKind::Text && kind != ControlKind::Other;
}

bool IsRadioKind(ControlKind kind) {
  return kind == ControlKind::RadioButton || kind == ControlKind::AutoRadioButton;
}

Dialog* FindDialog(HWND dialog) {
  for (auto& d : LiveDialogs())
    if (d->handle == dialog) return d.get();
  return nullptr;
}

Dialog* FindDialogOfControl(HWND control) {
  for (auto& d : LiveDialogs())
    if (d->IndexOf(control) >= 0) return d.get();
  return nullptr;
}

Dialog* NewestDialog() { return LiveDialogs().empty() ? nullptr : LiveDialogs().back().get(); }

bool IsControlEnabled(const DialogControl& control) { return !(StyleOf(control) & WS_DISABLED); }
bool IsControlVisible(const DialogControl& control) { return (StyleOf(control) & WS_VISIBLE) != 0; }

bool StartsGroup(const Dialog& dialog, std::size_t index) {
  // The first control starts a group even without WS_GROUP; backward scans rely on this to stop.
  return index == 0 || (StyleOf(dialog.controls[index]) & WS_GROUP);
}

void ClickControl(Dialog& dialog, DialogControl& control) {
  if (!IsControlEnabled(control) || !IsControlVisible(control)) return;
  if (control.kind == ControlKind::AutoCheckBox) {
    const bool threeState = (StyleOf(control) & BS_TYPEMASK) == BS_AUTO3STATE;
    // Three-state boxes go 0, 1, 2, 0; the others alternate between 0 and 1.
    control.check = (control.check + 1) % (threeState ? 3 : 2);
  } else if (control.kind == ControlKind::AutoRadioButton) {
    // The control must be an element of dialog.controls, since its index is found through its
    // handle.
    const std::size_t self = std::size_t(dialog.IndexOf(control.handle));
    std::size_t first = self, end = self + 1;
    while (!StartsGroup(dialog, first)) --first;
    while (end < dialog.controls.size() && !StartsGroup(dialog, end)) ++end;
    // The clicked button is cleared with the rest of its group and set afterwards.
    for (std::size_t i = first; i < end; ++i)
      if (IsRadioKind(dialog.controls[i].kind)) dialog.controls[i].check = BST_UNCHECKED;
    control.check = BST_CHECKED;
  }
  // Sent last, so the handler already finds the new check states.
  SendMessageA(dialog.handle, WM_COMMAND, MAKEWPARAM(control.id, BN_CLICKED),
               reinterpret_cast<LPARAM>(control.handle));
}

RECT DialogBaseUnits::ToPixels(const DialogUnitsRect& r) const {
  const int left = MulDivRounded(r.x, x, 4), top = MulDivRounded(r.y, y, 8);
  // The size is rounded apart from the position, so equal widths stay equal anywhere in the
  // dialog. With x = 6, r.x = 7 and r.cx = 50 give left 11, width 75 and right 86.
  return RECT{left, top, left + MulDivRounded(r.cx, x, 4), top + MulDivRounded(r.cy, y, 8)};
}

// Registration of the live-dialog table.
Dialog* AddDialog(std::unique_ptr<Dialog> dialog) {
  LiveDialogs().push_back(std::move(dialog));
  return LiveDialogs().back().get();
}

void DestroyDialog(Dialog* dialog) {
  if (!dialog) return;
  // The dialog stays in the table while its window is destroyed, so messages sent meanwhile can
  // still look it up. Afterwards the pointer is dangling.
  DestroyWindow(dialog->handle);
  std::erase_if(LiveDialogs(), [dialog](const auto& d) { return d.get() == dialog; });
}

}  // namespace zek::win32
