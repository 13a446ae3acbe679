#include "win32/message_box.h"
#include "win32/sdl_window.h"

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
  // A box without an owner is still made transient for the window that has the
  // keyboard, so that a full-screen window cannot cover it. Without a display
  // SDL reports failure at once; stderr then carries the text.
  SDL_Window* parent = owner ? ZekWindowFromHandle(owner) : nullptr;
  if (!parent && SDL_WasInit(SDL_INIT_VIDEO)) parent = SDL_GetKeyboardFocus();
  SDL_ShowSimpleMessageBox(SdlFlagsFor(type), shownCaption, shownText, parent);
  return IDOK;
}
