// The settings dialog shown before the window opens: resolution, windowed
// mode and music. Its answers are the three settings start-up reads.
#pragma once

#include <windows.h>

#include <vector>

// Settings, with their values before the dialog.
extern int g_screenWidth;    // 640, 800 or 1024
extern bool g_windowed;      // run in a window instead of full screen
extern bool g_musicEnabled;  // play the music

// The dialog template's resource number in the program's resources.
constexpr WORD kSettingsDialogResource = 102;

// Control ids of the dialog.
constexpr int kIdResolution640 = 1000;
constexpr int kIdResolution800 = 1001;
constexpr int kIdResolution1024 = 1002;
constexpr int kIdWindowed = 1003;
constexpr int kIdNoMusic = 1004;

// The dialog template (resource 102, language Swedish).
const std::vector<WORD>& SettingsDialogTemplate();

// Shows the dialog modally, with no owner, from the program's own resources;
// true only if the user confirmed it.
bool RunSettingsDialog();

// The dialog procedure.
INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
