// Window classes and the stock objects they use as backgrounds.
#include "window_registry.h"

using namespace zek::win32;

namespace {

// Atoms of registered classes, as Win32 hands them out: from 0xC000 up.
ATOM g_nextClassAtom = 0xC000;

}  // namespace

extern "C" ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
  WindowClass entry;
  entry.name = windowClass->lpszClassName;
  entry.style = windowClass->style;
  entry.procedure = windowClass->lpfnWndProc;
  entry.instance = windowClass->hInstance;
  entry.background = windowClass->hbrBackground;
  if (!AddWindowClass(std::move(entry))) return 0;
  return g_nextClassAtom++;
}

extern "C" BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  return RemoveWindowClass(className) ? TRUE : FALSE;
}

// Stock objects are fixed pseudo-handles; nothing is drawn with them here,
// since the device paints the whole client area.
extern "C" HGDIOBJ GetStockObject(int object) {
  constexpr int kLastStockObject = 19;
  if (object < 0 || object > kLastStockObject || object == 9) return nullptr;
  return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(0x8000 + object));
}
