/*
 * Asks for resolution, windowed mode and music before the device is created, and leaves the
 * answers in three globals. The template is registered while globals are initialised, so
 * RunSettingsDialog can later find it by number. The dialog procedure keeps no state of its own:
 * for each message it fetches the controls again and reads the windowed box. Only OK writes the
 * globals; cancelling leaves them as they were.
 */
#include "host/SettingsDialog.h"

int g_screenWidth = 640;
bool g_windowed = true;
bool g_musicEnabled = false;

namespace {

constexpr WORD kLanguageSwedish = 0x41D;

// The template is one of the program's resources from its start.
const bool g_templateRegistered =
    ZekRegisterResource(nullptr, RT_DIALOG, MAKEINTRESOURCEA(kSettingsDialogResource), kLanguageSwedish,
                        SettingsDialogTemplate().data(), DWORD(SettingsDialogTemplate().size() * sizeof(WORD)));

struct DialogControls {
  HWND resolution640, resolution800, resolution1024, windowed, noMusic;
};

bool IsChecked(HWND button) { return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Writes back the state the caller has just read and greys the resolution buttons while the box is
// checked.
void UpdateControls(const DialogControls& c, LRESULT windowedState) {
  SendMessageA(c.windowed, BM_SETCHECK, static_cast<WPARAM>(windowedState), 0);
  const BOOL enable = windowedState == BST_CHECKED ? FALSE : TRUE;
  EnableWindow(c.resolution640, enable);
  EnableWindow(c.resolution800, enable);
  EnableWindow(c.resolution1024, enable);
}

// In a window the resolution buttons are not read: the width keeps its value
// from before the dialog.
void ReadAnswers(const DialogControls& c, LRESULT windowedState) {
  if (windowedState == BST_CHECKED) {
    g_windowed = true;
  } else {
    if (IsChecked(c.resolution640)) {
      g_screenWidth = 640;
    } else if (IsChecked(c.resolution800)) {
      g_screenWidth = 800;
    } else if (IsChecked(c.resolution1024)) {
      g_screenWidth = 1024;
    }
    g_windowed = false;
  }
  g_musicEnabled = !IsChecked(c.noMusic);
}

}  // namespace

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  const DialogControls controls{GetDlgItem(dialog, kIdResolution640), GetDlgItem(dialog, kIdResolution800),
                                GetDlgItem(dialog, kIdResolution1024), GetDlgItem(dialog, kIdWindowed),
                                GetDlgItem(dialog, kIdNoMusic)};
  // Only this button starts checked, so OK pressed at once gives 640, full screen and music.
  if (message == WM_INITDIALOG) CheckDlgButton(dialog, kIdResolution640, BST_CHECKED);
  // An auto check box has already toggled when its click arrives as WM_COMMAND, so this is the new
  // state.
  const LRESULT windowedState = SendMessageA(controls.windowed, BM_GETCHECK, 0, 0);
  if (message == WM_COMMAND) {
    switch (LOWORD(wParam)) {
      case IDOK:
        ReadAnswers(controls, windowedState);
        EndDialog(dialog, 1);
        return TRUE;
      case IDCANCEL:
        // Escape and the caption's close button arrive as IDCANCEL too. RunSettingsDialog accepts
        // only 1, so this 2 counts as not confirmed, as does a dialog that could not be created.
        EndDialog(dialog, 2);
        return TRUE;
      default:
        UpdateControls(controls, windowedState);
        return TRUE;
    }
  }
  if (message == WM_INITDIALOG) {
    UpdateControls(controls, windowedState);
    return TRUE;
  }
  return FALSE;
}

bool RunSettingsDialog() {
  // A null module is the program itself.
  return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kSettingsDialogResource), nullptr, &SettingsDialogProc, 0) == 1;
}
