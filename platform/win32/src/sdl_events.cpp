/*
 * Translates SDL's keyboard, close and quit events into window messages, which it appends to the
 * caller's list. A key event is matched to its window, its key code is mapped to a virtual key,
 * and the press or release is packed into the message's lParam. Requests to close become
 * WM_SYSCOMMAND with SC_CLOSE instead of destroying anything, so the window's procedure decides
 * what happens. Other events produce no message.
 */
#include "sdl_events.h"

#include <SDL2/SDL.h>

#include "window_registry.h"

namespace zek::win32 {
namespace {

struct KeyMapping {
  SDL_Keycode sdl;
  WPARAM virtualKey;
};

// Left and right modifier keys share one virtual key, as do the two Enter keys, so the messages
// cannot tell them apart.
constexpr KeyMapping kSpecialKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},          {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN}, {SDLK_LSHIFT, VK_SHIFT},     {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL},    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},       {SDLK_PAUSE, VK_PAUSE},      {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_SPACE, VK_SPACE},      {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},   {SDLK_END, VK_END},          {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},       {SDLK_UP, VK_UP},            {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},       {SDLK_INSERT, VK_INSERT},    {SDLK_DELETE, VK_DELETE},
    {SDLK_KP_0, VK_NUMPAD0},    {SDLK_KP_1, VK_NUMPAD0 + 1}, {SDLK_KP_2, VK_NUMPAD0 + 2},
    {SDLK_KP_3, VK_NUMPAD0 + 3}, {SDLK_KP_4, VK_NUMPAD0 + 4}, {SDLK_KP_5, VK_NUMPAD0 + 5},
    {SDLK_KP_6, VK_NUMPAD0 + 6}, {SDLK_KP_7, VK_NUMPAD0 + 7}, {SDLK_KP_8, VK_NUMPAD0 + 8},
    {SDLK_KP_9, VK_NUMPAD0 + 9},
};

// The position in this table is added to VK_F1, so the order matters: SDLK_F5 at index 4 gives
// VK_F1 + 4. The assertion below checks the length only.
constexpr SDL_Keycode kFunctionKeys[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                         SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
static_assert(std::size(kFunctionKeys) == VK_F12 - VK_F1 + 1);

constexpr WPARAM kVirtualKeyF10 = VK_F1 + 9;

// Alt turns key messages into system key messages, and F10 is one on its own.
bool IsSystemKey(WPARAM virtualKey, Uint16 modifiers) {
  // Alt is also tested by its own key, because the modifier may already be cleared when Alt itself
  // is released.
  return (modifiers & KMOD_ALT) || virtualKey == VK_MENU || virtualKey == kVirtualKeyF10;
}

// The low word of lParam is a repeat count of 1 and the high word holds the flags. A first press
// with Alt held gives 0x20000001, and a release without Alt gives 0xC0000001. The scan code bits
// stay 0.
MSG KeyMessage(HWND window, const SDL_KeyboardEvent& key, DWORD time) {
  const WPARAM virtualKey = VirtualKeyFromSdl(key.keysym.sym);
  const bool down = key.type == SDL_KEYDOWN;
  const bool system = IsSystemKey(virtualKey, key.keysym.mod);
  WORD flags = 0;
  if (key.keysym.mod & KMOD_ALT) flags |= KF_ALTDOWN;
  // KF_REPEAT says that the key was down before this message, which holds for auto-repeat and for
  // every release.
  if (!down || key.repeat) flags |= KF_REPEAT;
  if (!down) flags |= KF_UP;
  // The flags are widened before the shift, so that KF_UP does not land in the sign bit of an int.
  const LPARAM lParam = LPARAM{1} | (static_cast<LPARAM>(flags) << 16);
  const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN)
                            : (system ? WM_SYSKEYUP : WM_KEYUP);
  return MSG{window, message, virtualKey, lParam, time, POINT{}};
}

}  // namespace

// SDL numbers letters by their small ASCII codes and Win32 by the capital ones, so SDLK_c becomes
// 'C'. The result 0 means no virtual key, and TranslateSdlEvent then drops the event.
WPARAM VirtualKeyFromSdl(int sdlKeycode) {
  if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return 'A' + (sdlKeycode - SDLK_a);
  if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return '0' + (sdlKeycode - SDLK_0);
  for (std::size_t i = 0; i < std::size(kFunctionKeys); ++i) {
    if (kFunctionKeys[i] == sdlKeycode) return VK_F1 + i;
  }
  for (const auto& mapping : kSpecialKeys) {
    if (mapping.sdl == sdlKeycode) return mapping.virtualKey;
  }
  return 0;
}

void TranslateSdlEvent(const SDL_Event& event, DWORD time, std::vector<MSG>& out) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Window* window = FindWindowBySdlId(event.key.windowID);
      if (window && VirtualKeyFromSdl(event.key.keysym.sym) != 0) {
        out.push_back(KeyMessage(window->handle, event.key, time));
      }
      break;
    }
    case SDL_WINDOWEVENT:
      // The close box (and the window manager's Alt+F4) asks to close, as
      // the system menu's Close does.
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (const Window* window = FindWindowBySdlId(event.window.windowID)) {
          out.push_back(MSG{window->handle, WM_SYSCOMMAND, SC_CLOSE, 0, time, POINT{}});
        }
      }
      break;
    case SDL_QUIT: {
      // A termination signal: close the windows, so the program ends cleanly.
      const auto windows = TopLevelWindows();
      for (HWND handle : windows) out.push_back(MSG{handle, WM_SYSCOMMAND, SC_CLOSE, 0, time, POINT{}});
      if (windows.empty()) PostQuitMessage(0);
      break;
    }
    default:
      break;
  }
}

}  // namespace zek::win32
