/*
 * Maps dialog keys to focus moves, button clicks and WM_COMMAND messages. HandleDialogKey chooses
 * the action, and Step does the searching for Tab, the arrows and the initial focus, each with its
 * own test of which controls count. The shared state is dialog.focus, an index into
 * dialog.controls that may be -1. Styles are read from the windows at each key press, so a control
 * disabled or hidden in the meantime is passed over.
 */
#include "dialog_keyboard.h"

namespace zek::win32 {
namespace {

bool IsTabStop(const Dialog& dialog, std::size_t index) {
  return GetWindowLongA(dialog.controls[index].handle, GWL_STYLE) & WS_TABSTOP;
}

// Steps through the controls from `from`, wrapping, to the first one that
// `accept` takes; `from` itself only after a full round.
template <typename Accept>
int Step(const Dialog& dialog, int from, bool backwards, Accept accept) {
  const int n = int(dialog.controls.size());
  if (n == 0) return -1;
  // Without a focus, start where the first step lands on an end: forwards from n - 1 gives 0,
  // backwards from 0 gives n - 1.
  if (from < 0) from = backwards ? 0 : n - 1;
  for (int k = 1; k <= n; ++k) {
    // C++ remainders keep the sign, hence the added n: with n = 5, from = 1, k = 3 backwards, -2 %
    // 5 is -2, and the result is 3.
    const int i = ((from + (backwards ? -k : k)) % n + n) % n;
    if (accept(std::size_t(i))) return i;
  }
  return -1;
}

// The group of control `index`: from the control that starts it up to the next start.
std::pair<std::size_t, std::size_t> GroupOf(const Dialog& dialog, std::size_t index) {
  // The backward scan cannot pass 0, because StartsGroup is true for index 0.
  std::size_t first = index, end = index + 1;
  while (!StartsGroup(dialog, first)) --first;
  while (end < dialog.controls.size() && !StartsGroup(dialog, end)) ++end;
  return {first, end};
}

void Command(Dialog& dialog, int id) {
  const DialogControl* control = dialog.FindId(id);
  // An id without a control is still sent, with a null lParam, so Escape reaches a dialog that has
  // no Cancel button.
  if (control && !IsControlEnabled(*control)) return;
  SendMessageA(dialog.handle, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(control ? control->handle : nullptr));
}

// Enter: the focused push button, else the default push button, else IDOK.
int DefaultCommand(const Dialog& dialog) {
  if (dialog.focus >= 0) {
    const DialogControl& focused = dialog.controls[std::size_t(dialog.focus)];
    if (focused.kind == ControlKind::PushButton || focused.kind == ControlKind::DefaultPushButton) return focused.id;
  }
  // Enabled state is not looked at here; Command drops the id if that button is disabled.
  for (const auto& c : dialog.controls)
    if (c.kind == ControlKind::DefaultPushButton) return c.id;
  return IDOK;
}

void MoveInGroup(Dialog& dialog, bool backwards) {
  if (dialog.focus < 0) return;
  const auto [first, end] = GroupOf(dialog, std::size_t(dialog.focus));
  // Step wraps around the whole dialog, but the range test confines it to the group: in a group 3
  // to 5, moving forwards from 5 arrives at 3.
  const int next = Step(dialog, dialog.focus, backwards, [&, first = first, end = end](std::size_t i) {
    return i >= first && i < end && CanFocus(dialog, i);
  });
  if (next < 0 || next == dialog.focus) return;
  dialog.focus = next;
  DialogControl& control = dialog.controls[std::size_t(next)];
  // The focus is already moved, so the WM_COMMAND handler that this click runs sees the new one.
  if (control.kind == ControlKind::AutoRadioButton) ClickControl(dialog, control);
}

}  // namespace

bool CanFocus(const Dialog& dialog, std::size_t index) {
  const DialogControl& c = dialog.controls[index];
  return IsButtonKind(c.kind) && IsControlVisible(c) && IsControlEnabled(c);
}

int FirstFocus(const Dialog& dialog) {
  const int tabStop = Step(dialog, -1, false, [&](std::size_t i) { return CanFocus(dialog, i) && IsTabStop(dialog, i); });
  return tabStop >= 0 ? tabStop : Step(dialog, -1, false, [&](std::size_t i) { return CanFocus(dialog, i); });
}

bool HandleDialogKey(Dialog& dialog, WPARAM virtualKey, bool shift) {
  switch (virtualKey) {
    case VK_TAB: {
      const int next = Step(dialog, dialog.focus, shift,
                            [&](std::size_t i) { return CanFocus(dialog, i) && IsTabStop(dialog, i); });
      if (next >= 0) dialog.focus = next;
      return true;
    }
    case VK_LEFT:
    case VK_UP:
      MoveInGroup(dialog, true);
      return true;
    case VK_RIGHT:
    case VK_DOWN:
      MoveInGroup(dialog, false);
      return true;
    case VK_SPACE:
      // The focused control may have been disabled or hidden since it took the focus.
      if (dialog.focus >= 0 && CanFocus(dialog, std::size_t(dialog.focus)))
        SendMessageA(dialog.controls[std::size_t(dialog.focus)].handle, BM_CLICK, 0, 0);
      return true;
    case VK_RETURN:
      Command(dialog, DefaultCommand(dialog));
      return true;
    case VK_ESCAPE:
      Command(dialog, IDCANCEL);
      return true;
    default:
      return false;
  }
}

}  // namespace zek::win32
