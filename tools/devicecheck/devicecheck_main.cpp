// Opens the window and device the way the demo does, at 640x480, 800x600 and
// 1024x768, windowed and full screen; checks the sizes of the back buffer and
// the window, clears, presents and prints one line per run. Exit code 0 when every run
// worked, 1 otherwise.
#include <cstdio>
#include <memory>

#include "graphics/D3DHandler.h"

namespace {

struct Run {
  UINT width;
  UINT height;
  bool fullScreen;
};

constexpr Run kRuns[] = {
    {640, 480, false}, {800, 600, false}, {1024, 768, false},
    {640, 480, true},  {800, 600, true},  {1024, 768, true},
};

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// The back buffer has the chosen resolution in full screen and the client
// area's size in a window.
bool BackBufferHasExpectedSize(CD3DHandler& handler, const Run& run) {
  RECT client{};
  GetClientRect(handler.window, &client);
  const UINT width = run.fullScreen ? run.width : static_cast<UINT>(client.right - client.left);
  const UINT height = run.fullScreen ? run.height : static_cast<UINT>(client.bottom - client.top);
  IDirect3DSurface8* backBuffer = nullptr;
  if (FAILED(handler.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) return false;
  D3DSURFACE_DESC desc{};
  const HRESULT hr = backBuffer->GetDesc(&desc);
  backBuffer->Release();
  return SUCCEEDED(hr) && desc.Width == width && desc.Height == height;
}

// In a window, the requested size; in full screen, the whole display.
bool WindowCoversExpectedArea(CD3DHandler& handler, const Run& run) {
  RECT bounds{};
  GetWindowRect(handler.window, &bounds);
  const D3DDISPLAYMODE& desktop = handler.adapters[handler.currentAdapter].desktopMode;
  const UINT width = run.fullScreen ? desktop.Width : run.width;
  const UINT height = run.fullScreen ? desktop.Height : run.height;
  return static_cast<UINT>(bounds.right - bounds.left) == width &&
         static_cast<UINT>(bounds.bottom - bounds.top) == height;
}

bool DrawFrame(IDirect3DDevice8* device) {
  if (FAILED(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER,
                           D3DCOLOR_XRGB(0, 64, 128), 1.0f, 0))) {
    return false;
  }
  if (FAILED(device->BeginScene()) || FAILED(device->EndScene())) return false;
  return SUCCEEDED(device->Present(nullptr, nullptr, nullptr, nullptr));
}

bool CheckRun(const Run& run) {
  auto handler = std::make_unique<CD3DHandler>();
  handler->allowPureDevice = false;
  const HRESULT hr = handler->Create(nullptr, WindowProc, run.width, run.height, run.fullScreen);
  const char* mode = run.fullScreen ? "full screen" : "windowed";
  if (FAILED(hr)) {
    std::printf("%ux%u %s: Create failed (0x%08X)\n", run.width, run.height, mode,
                static_cast<unsigned>(hr));
    return false;
  }
  PumpMessages();
  const bool sized = BackBufferHasExpectedSize(*handler, run);
  const bool drawn = DrawFrame(handler->device);
  const bool ok = sized && drawn && handler->windowed == !run.fullScreen &&
                  WindowCoversExpectedArea(*handler, run);
  RECT bounds{};
  GetWindowRect(handler->window, &bounds);
  std::printf("%ux%u %s: %s, back buffer %ux%u, window %ldx%ld: %s\n", run.width, run.height,
              mode, handler->GetDeviceText(), handler->backBufferDesc.Width,
              handler->backBufferDesc.Height, static_cast<long>(bounds.right - bounds.left),
              static_cast<long>(bounds.bottom - bounds.top), ok ? "ok" : "FAILED");
  const HWND window = handler->window;
  handler.reset();
  DestroyWindow(window);
  PumpMessages();
  return ok;
}

}  // namespace

int main() {
  bool allOk = true;
  for (const Run& run : kRuns) allOk = CheckRun(run) && allOk;
  return allOk ? 0 : 1;
}
