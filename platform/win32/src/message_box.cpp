#include "win32/message_box.h"

#include <SDL.h>

#include <cstdio>

namespace {

ZekMessageBoxHook g_hook = nullptr;

Uint32 SdlFlagsFor(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
  }
}

}  // namespace

extern "C" void ZekSetMessageBoxHook(ZekMessageBoxHook hook) { g_hook = hook; }

extern "C" int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const char* shownText = text ? text : "";
  const char* shownCaption = caption ? caption : "Error";
  std::fprintf(stderr, "%s: %s\n", shownCaption, shownText);
  std::fflush(stderr);
  if (g_hook) return g_hook(owner, text, caption, type);
  // Without a display SDL reports failure at once; stderr then carries the text.
  // The owner is not used: every box the system shows has none.
  SDL_ShowSimpleMessageBox(SdlFlagsFor(type), shownCaption, shownText, nullptr);
  return IDOK;
}
