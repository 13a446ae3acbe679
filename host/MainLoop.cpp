/*
 * Handles one waiting message per pass and draws a frame only when the queue is empty, so input
 * comes before drawing. A frame moves the timeline, draws it, adds the optional debug text and a
 * tool's overlay, then presents. The window procedure reaches the loop through the quit message
 * and g_showDebugText.
 */
#include "host/MainLoop.h"

#include <d3d8/present_latency.h>

#include "graphics/BitmapFont.h"
#include "graphics/D3DHandler.h"
#include "host/DemoManager.h"
#include "music/Music.h"

bool g_showDebugText = false;
FrameOverlayHook g_frameOverlayHook = nullptr;
FrameRateHook g_frameRateHook = nullptr;

namespace {

// Letter keys have no VK_ constant; their codes are the ASCII capitals.
constexpr WPARAM kKeyD = 0x44;
constexpr D3DCOLOR kDebugTextColour = 0xFFFFFF00;  // opaque yellow

// One frame at `elapsed`; the demo manager's answer: the timeline is over.
bool DrawFrame(DWORD elapsed, const MainLoopServices& services) {
  if (services.musicEnabled) FetchSpectrum();
  CDemoManager& demo = *services.demoManager;
  const bool over = demo.Update(elapsed);
  demo.UpdateTransitions(elapsed);
  demo.RenderTransitions();

  CD3DHandler& handler = *services.deviceManager;
  handler.CountFrame();
  IDirect3DDevice8* device = handler.device;
  if (g_showDebugText) {
    const float fps = g_frameRateHook ? g_frameRateHook() : *handler.GetFps();
    device->BeginScene();
    // Milliseconds become seconds here: an elapsed time of 12500 prints as 12.50.
    services.font->DrawFormatted(2.0f, 0.0f, kDebugTextColour, 0, "time: %.2f\nfps: %.2f\n(%s)\n",
                                 elapsed * 0.001, static_cast<double>(fps), handler.GetDeviceText());
    device->EndScene();
  }
  if (g_frameOverlayHook) g_frameOverlayHook(services, elapsed);
  device->Present(nullptr, nullptr, nullptr, nullptr);
  return over;
}

}  // namespace

void RunMainLoop(DWORD startTime, const MainLoopServices& services) {
  bool over = false;
  // Zeroed because the loop condition reads it even when the first pass draws a frame and takes no
  // message.
  MSG message{};
  do {
    // Wraps modulo 2^32 with the clock. Each frame is drawn for the moment
    // it will be on screen, in time with the music playing then.
    const DWORD elapsed = timeGetTime() - startTime + ZekPresentLatencyMs();
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    } else {
      over = DrawFrame(elapsed, services);
    }
  } while (message.message != WM_QUIT && !over);
}

LRESULT CALLBACK DemoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // Breaks instead of returning, so that the default procedure still destroys the window.
      PostQuitMessage(0);
      break;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) PostQuitMessage(0);
      if (wParam == kKeyD) g_showDebugText = !g_showDebugText;
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
