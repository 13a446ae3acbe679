// The dialog calls: building a dialog from its template, its window
// procedures, the control calls, and the modal run.
#include <SDL2/SDL.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "dialog_keyboard.h"
#include "dialog_state.h"
#include "dialog_view.h"
#include "sdl_video.h"
#include "win32/dialog.h"

namespace zek::win32 {

Dialog* AddDialog(std::unique_ptr<Dialog> dialog);

namespace {

constexpr const char* kDialogClass = "#32770";

// When set, it is called with the dialog's handle in place of the interactive view.
ZekDialogDriver g_driver = nullptr;

// The dialog's own procedure sees each message first, and any non-zero answer ends the handling as
// TRUE, so its exact value is lost. Messages sent while the window is still being created find no
// dialog yet and get the default handling.
LRESULT CALLBACK DialogWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* dialog = FindDialog(window);
  if (dialog && dialog->procedure && dialog->procedure(window, message, wParam, lParam)) return TRUE;
  if (message == WM_CLOSE) {
    // The close box and Alt+F4 cancel the dialog, as the Cancel button does.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, IDCANCEL)));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A control joins its dialog's list only after its window exists, so messages sent during creation
// take the default path.
LRESULT CALLBACK ControlWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* dialog = FindDialogOfControl(window);
  DialogControl* control = dialog ? dialog->Find(window) : nullptr;
  if (!control) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case BM_GETCHECK:
      return IsButtonKind(control->kind) ? control->check : BST_UNCHECKED;
    case BM_SETCHECK:
      // Push buttons hold no check state and ignore the message. A state above BST_INDETERMINATE
      // is stored as BST_CHECKED.
      if (IsButtonKind(control->kind) && control->kind != ControlKind::PushButton &&
          control->kind != ControlKind::DefaultPushButton)
        control->check = static_cast<UINT>(wParam) <= BST_INDETERMINATE ? static_cast<UINT>(wParam) : BST_CHECKED;
      return 0;
    case BM_CLICK:
      ClickControl(*dialog, *control);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

bool RegisterDialogClasses() {
  // The static initialiser runs once per process, so later dialogs skip the registration.
  static const bool registered = [] {
    for (const char* name : {kDialogClass, "Button", "Static", "Edit", "ListBox", "ScrollBar", "ComboBox"}) {
      WNDCLASSA c{};
      // This compares pointers, not text; it works because the list holds the very pointer
      // kDialogClass.
      c.lpfnWndProc = name == kDialogClass ? &DialogWindowProcedure : &ControlWindowProcedure;
      c.lpszClassName = name;
      RegisterClassA(&c);  // an earlier registration of the same name stays
    }
    return true;
  }();
  return registered;
}

// The dialog's outer position: the template's, or centred on the display.
POINT DialogPosition(const DialogTemplate& layout, SIZE size) {
  // Stands in for the display's bounds when SDL video cannot start.
  SDL_Rect display{0, 0, 640, 480};
  if (EnsureSdlVideo()) SDL_GetDisplayBounds(0, &display);
  if (layout.style & DS_ABSALIGN) return POINT{layout.rect.x, layout.rect.y};
  // Centring a 400 x 300 dialog on a 1920 x 1080 display at (0, 0) gives (760, 390); a dialog
  // larger than the display starts above or left of it.
  return POINT{display.x + (display.w - size.cx) / 2, display.y + (display.h - size.cy) / 2};
}

}  // namespace

// Creates the dialog window, registers its state, adds the controls in template order and then
// lets the procedure initialise them. Returns null if a window cannot be made or the dialog is
// gone after WM_INITDIALOG.
Dialog* CreateDialogWindows(HINSTANCE instance, DialogTemplate layout, const DialogBaseUnits& units,
                            HWND owner, DLGPROC procedure, LPARAM initParam) {
  RegisterDialogClasses();
  const RECT client = units.ToPixels(DialogUnitsRect{0, 0, layout.rect.cx, layout.rect.cy});
  const SIZE size{client.right, client.bottom};
  const POINT at = DialogPosition(layout, size);
  // Without WS_VISIBLE the window is created hidden. The DS_ bits are dropped because they are
  // instructions for the dialog code, not window styles.
  const DWORD style = layout.style & ~(WS_VISIBLE | DS_SETFONT | DS_MODALFRAME | DS_ABSALIGN | DS_CENTER);
  const HWND window = CreateWindowExA(layout.exStyle, kDialogClass, layout.caption.c_str(), style, at.x, at.y,
                                      size.cx, size.cy, owner, nullptr, instance, nullptr);
  if (!window) return nullptr;

  auto owned = std::make_unique<Dialog>();
  owned->handle = window;
  owned->procedure = procedure;
  // The caption was needed for the window above, so the layout moves only now; from here on it is
  // read through the dialog.
  owned->layout = std::move(layout);
  Dialog* dialog = AddDialog(std::move(owned));
  for (const DialogItem& item : dialog->layout.items) {
    const RECT r = units.ToPixels(item.rect);
    const HWND control = CreateWindowExA(item.exStyle, item.className.c_str(), item.text.c_str(),
                                         item.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                         window, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                         nullptr);
    // One failed control abandons the whole dialog, including the controls already made.
    if (!control) {
      DestroyDialog(dialog);
      return nullptr;
    }
    dialog->controls.push_back(DialogControl{control, item.id, KindOf(item), item.rect, BST_UNCHECKED});
  }
  const int first = FirstFocus(*dialog);
  const HWND firstHandle = first >= 0 ? dialog->controls[std::size_t(first)].handle : nullptr;
  // Sent only once all controls exist, so the procedure can reach them by id.
  const LRESULT setFocus = SendMessageA(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstHandle), initParam);
  // The first focus is worked out again because the procedure may have enabled or disabled
  // controls. The lookup comes before any use of the pointer, since the procedure may also have
  // destroyed the dialog.
  if (setFocus && FindDialog(window)) dialog->focus = FirstFocus(*dialog);
  return FindDialog(window);
}

}  // namespace zek::win32

using namespace zek::win32;

extern "C" INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                           DLGPROC procedure, LPARAM initParam) {
  // Without a resource size, the template is read up to a generous bound;
  // DialogBoxParamA passes the real size.
  return RunModalDialog(instance, dialogTemplate, 0x10000, owner, procedure, initParam);
}

extern "C" INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                                   LPARAM initParam) {
  const HRSRC resource = FindResourceA(instance, templateName, RT_DIALOG);
  const void* data = resource ? LockResource(LoadResource(instance, resource)) : nullptr;
  if (!data) {
    std::fprintf(stderr, "DialogBoxParamA: no dialog resource\n");
    return -1;
  }
  return RunModalDialog(instance, data, SizeofResource(instance, resource), owner, procedure, initParam);
}

namespace zek::win32 {

// Runs a dialog from template to result. It returns -1 when the template is damaged, the windows
// cannot be made or the dialog has vanished by the end, so a procedure that ends with -1 looks the
// same to the caller.
INT_PTR RunModalDialog(HINSTANCE instance, const void* data, std::size_t size, HWND owner, DLGPROC procedure,
                       LPARAM initParam) {
  std::optional<DialogTemplate> layout = ReadDialogTemplate(data, size);
  if (!layout) {
    std::fprintf(stderr, "dialog: the dialog template is damaged\n");
    return -1;
  }
  DialogView view(*layout);
  // Copied before the layout is moved away below, because the failure message still needs it.
  const std::string caption = layout->caption;
  Dialog* dialog = CreateDialogWindows(instance, std::move(*layout), view.BaseUnits(), owner, procedure, initParam);
  if (!dialog) {
    std::fprintf(stderr, "dialog: cannot open \"%s\": %s\n", caption.c_str(), SDL_GetError());
    return -1;
  }
  // The handle outlives the pointer: procedures called during the run may destroy the dialog, so
  // it is looked up again afterwards.
  const HWND handle = dialog->handle;
  if (g_driver) {
    // The procedure may already have called EndDialog during WM_INITDIALOG; then neither the
    // driver nor the view runs.
    if (!dialog->ended) g_driver(handle);
  } else if (!dialog->ended && !view.Run(*dialog)) {
    std::fprintf(stderr, "dialog: cannot show \"%s\": %s\n", dialog->layout.caption.c_str(), SDL_GetError());
  }
  dialog = FindDialog(handle);
  const INT_PTR result = dialog ? dialog->result : -1;
  DestroyDialog(dialog);
  return result;
}

}  // namespace zek::win32

// Only marks the dialog as ended and stores the result; the windows stay until RunModalDialog
// destroys them. A second call replaces the result.
extern "C" BOOL EndDialog(HWND window, INT_PTR result) {
  Dialog* dialog = FindDialog(window);
  if (!dialog) return FALSE;
  dialog->ended = true;
  dialog->result = result;
  return TRUE;
}

// The id is cut to 16 bits, the width of a template id, so -1 looks for 65535.
extern "C" HWND GetDlgItem(HWND window, int id) {
  Dialog* dialog = FindDialog(window);
  const DialogControl* control = dialog ? dialog->FindId(static_cast<WORD>(id)) : nullptr;
  return control ? control->handle : nullptr;
}

// Reads back the id that CreateDialogWindows passed as the menu argument. 0 also stands for a
// handle that is not a window.
extern "C" int GetDlgCtrlID(HWND control) { return IsWindow(control) ? GetWindowLongA(control, GWL_ID) : 0; }

// TRUE means that the control exists, not that its state changed: a push button ignores the
// request.
extern "C" BOOL CheckDlgButton(HWND window, int id, UINT check) {
  const HWND control = GetDlgItem(window, id);
  if (!control) return FALSE;
  SendMessageA(control, BM_SETCHECK, check, 0);
  return TRUE;
}

// A missing control gives 0, so the result cannot tell it from an unchecked one.
extern "C" UINT IsDlgButtonChecked(HWND window, int id) {
  const HWND control = GetDlgItem(window, id);
  return control ? static_cast<UINT>(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0;
}

// Returns whether the window was disabled before, not whether the call worked; FALSE also covers
// an invalid handle.
extern "C" BOOL EnableWindow(HWND window, BOOL enable) {
  if (!IsWindow(window)) return FALSE;
  const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  const BOOL wasDisabled = (style & WS_DISABLED) ? TRUE : FALSE;
  SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(enable ? style & ~WS_DISABLED : style | WS_DISABLED));
  return wasDisabled;
}

extern "C" BOOL IsWindowEnabled(HWND window) {
  return IsWindow(window) && !(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & WS_DISABLED);
}

// TRUE means the key was used up by the dialog, so the caller should not translate or dispatch it.
// Only WM_KEYDOWN for the dialog or one of its own controls is considered.
extern "C" BOOL IsDialogMessageA(HWND window, LPMSG message) {
  Dialog* dialog = FindDialog(window);
  if (!dialog || !message || message->message != WM_KEYDOWN) return FALSE;
  if (message->hwnd != window && !dialog->Find(message->hwnd)) return FALSE;
  // As the dialog manager does, Shift is read from the keyboard's state.
  const bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
  return HandleDialogKey(*dialog, message->wParam, shift) ? TRUE : FALSE;
}

// Reports the focus recorded in the newest dialog, and null when there is no dialog or none of its
// controls has the focus.
extern "C" HWND GetFocus(void) {
  const Dialog* dialog = NewestDialog();
  return dialog && dialog->focus >= 0 ? dialog->controls[std::size_t(dialog->focus)].handle : nullptr;
}

// The driver stays in force for every later modal dialog until replaced; null brings back the
// interactive view.
extern "C" void ZekSetDialogDriver(ZekDialogDriver driver) { g_driver = driver; }
