// The frame loop of the running demo and the demo window's procedure.
#pragma once

#include <windows.h>

class CBitmapFont;
class CD3DHandler;
class CDemoManager;

// Draw the time/fps line; the D key flips it.
extern bool g_showDebugText;

// The host objects the loop drives; start-up fills this from what it created.
struct MainLoopServices {
  CDemoManager* demoManager;
  CD3DHandler* deviceManager;
  CBitmapFont* font;
  bool musicEnabled;
};

// A tool's own drawing over every frame, after the show and its time/fps
// line, before Present (the preview's status line). Null for the show.
using FrameOverlayHook = void (*)(const MainLoopServices& services, DWORD elapsed);
extern FrameOverlayHook g_frameOverlayHook;

// A tool that drives the show's clock itself (paused, faster, slower) gives
// the time/fps line the rate at which it really draws. Null for the show:
// the device manager's count on the show's clock.
using FrameRateHook = float (*)();
extern FrameRateHook g_frameRateHook;

// Polls messages and draws one frame whenever none is waiting, with the
// milliseconds since `startTime`; returns when a quit message is taken or
// after presenting the frame in which the demo manager reports the end.
void RunMainLoop(DWORD startTime, const MainLoopServices& services);

// Escape and closing the window post the quit message; D flips the time/fps
// line. Every message then goes on to the default procedure.
LRESULT CALLBACK DemoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
