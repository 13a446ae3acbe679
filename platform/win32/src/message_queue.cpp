// The thread's message queue: posted messages, input, and the quit request.
#include "message_queue.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <deque>
#include <optional>

#include "sdl_events.h"
#include "win32/clock.h"
#include "win32/message_source.h"
#include "window_registry.h"

using namespace zek::win32;

namespace {

// Posted messages are served before input. Quitting is a flag and not an entry, so it can wait
// until nothing else matches. No lock guards the queue: its callers must share one thread.
struct Queue {
  std::deque<MSG> posted;
  std::deque<MSG> input;
  bool quitRequested = false;
  int exitCode = 0;
  ZekMessageSource source = nullptr;
};

// Never deleted, so it can still be used while static objects are being destroyed at exit.
Queue& TheQueue() {
  static auto* queue = new Queue;
  return *queue;
}

// A null window accepts messages for every window, and a range of 0 to 0 accepts every message
// number.
struct Filter {
  HWND window;
  UINT first;
  UINT last;

  bool Matches(const MSG& message) const {
    if (window && message.hwnd != window) return false;
    return (first == 0 && last == 0) || (message.message >= first && message.message <= last);
  }
};

// Finds the oldest match. The message is copied before the erase, which invalidates the iterator.
std::optional<MSG> Take(std::deque<MSG>& messages, const Filter& filter, bool remove) {
  const auto found = std::find_if(messages.begin(), messages.end(),
                                  [&](const MSG& m) { return filter.Matches(m); });
  if (found == messages.end()) return std::nullopt;
  const MSG message = *found;
  if (remove) messages.erase(found);
  return message;
}

// Moves waiting input into the queue: one message from a test's source, or
// every pending SDL event.
void PumpInput(Queue& queue) {
  if (queue.source) {
    MSG message{};
    if (queue.source(&message)) queue.input.push_back(message);
    return;
  }
  // Without SDL video there are no events to poll, so a program that has made no window can still
  // use posted messages.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  std::vector<MSG> translated;
  SDL_Event event;
  while (SDL_PollEvent(&event)) TranslateSdlEvent(event, timeGetTime(), translated);
  queue.input.insert(queue.input.end(), translated.begin(), translated.end());
}

// TranslateMessage's character for a key, 0 for keys that type none. Letters
// follow Shift and Caps Lock, and Ctrl turns them into control codes.
char CharacterOfKey(WPARAM virtualKey) {
  // This is the modifier state at the time of translation, not the one stored with the key press.
  const SDL_Keymod modifiers = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetModState() : KMOD_NONE;
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    // Ctrl+C gives 67 - 65 + 1 = 3.
    if (modifiers & KMOD_CTRL) return static_cast<char>(virtualKey - 'A' + 1);
    // Shift and Caps Lock cancel each other out, so both together give a small letter.
    const bool upper = ((modifiers & KMOD_SHIFT) != 0) != ((modifiers & KMOD_CAPS) != 0);
    return static_cast<char>(upper ? virtualKey : virtualKey - 'A' + 'a');
  }
  // A digit with Shift held falls through to the switch and yields no character.
  if (virtualKey >= '0' && virtualKey <= '9' && !(modifiers & KMOD_SHIFT)) {
    return static_cast<char>(virtualKey);
  }
  switch (virtualKey) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
      return static_cast<char>(virtualKey);
    default:
      return 0;
  }
}

// The procedure is looked up for each call, so a replaced one takes effect with the next message,
// and a handle that no longer exists yields 0. The record is not touched after the call, since the
// procedure may destroy its own window.
LRESULT CallProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  const Window* window = FindWindow(handle);
  if (!window || !window->procedure) return 0;
  return window->procedure(handle, message, wParam, lParam);
}

}  // namespace

namespace zek::win32 {

void DropMessagesFor(HWND window) {
  auto& queue = TheQueue();
  const auto forWindow = [&](const MSG& m) { return m.hwnd == window; };
  std::erase_if(queue.posted, forWindow);
  std::erase_if(queue.input, forWindow);
}

}  // namespace zek::win32

extern "C" void ZekSetMessageSource(ZekMessageSource source) { TheQueue().source = source; }

// Looks in the posted messages, then the waiting input, and pumps new input only when neither has
// a match. Messages the filter rejects stay queued in their order for a later call.
extern "C" BOOL PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax,
                             UINT removeFlags) {
  if (!message) return FALSE;
  auto& queue = TheQueue();
  const Filter filter{window, filterMin, filterMax};
  const bool remove = (removeFlags & PM_REMOVE) != 0;

  auto taken = Take(queue.posted, filter, remove);
  if (!taken) taken = Take(queue.input, filter, remove);
  if (!taken) {
    PumpInput(queue);
    taken = Take(queue.input, filter, remove);
  }
  // The quit request comes last, so pending messages are handled first. It belongs to no window,
  // so a call that names one does not see it, and a message range must include WM_QUIT. Without
  // PM_REMOVE the flag stays set and the next call reports it again.
  if (!taken && queue.quitRequested && !window &&
      Filter{nullptr, filterMin, filterMax}.Matches(MSG{nullptr, WM_QUIT, 0, 0, 0, {}})) {
    taken = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.exitCode), 0, timeGetTime(), POINT{}};
    if (remove) queue.quitRequested = false;
  }
  if (!taken) return FALSE;
  *message = *taken;
  return TRUE;
}

// The character goes to the posted messages, which are served before input. With the presses of A
// and B both waiting, the character of A is therefore retrieved before the press of B.
extern "C" BOOL TranslateMessage(const MSG* message) {
  if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) {
    return FALSE;
  }
  const char character = CharacterOfKey(message->wParam);
  if (character == 0) return FALSE;
  const UINT charMessage = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  return PostMessageA(message->hwnd, charMessage, static_cast<unsigned char>(character),
                      message->lParam);
}

extern "C" LRESULT DispatchMessageA(const MSG* message) {
  if (!message || !message->hwnd) return 0;
  return CallProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}

// Calls the procedure directly and returns its result. Queued messages are neither consulted nor
// overtaken in the queue.
extern "C" LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallProcedure(window, message, wParam, lParam);
}

// A null window is accepted. Such a message is found only by a PeekMessageA call without a window,
// and DispatchMessageA ignores it.
extern "C" BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !FindWindow(window)) return FALSE;
  TheQueue().posted.push_back(MSG{window, message, wParam, lParam, timeGetTime(), POINT{}});
  return TRUE;
}

extern "C" void PostQuitMessage(int exitCode) {
  auto& queue = TheQueue();
  queue.quitRequested = true;
  queue.exitCode = exitCode;
}

// Alt+F4 passes through here in steps: WM_SYSKEYDOWN sends WM_SYSCOMMAND, that sends WM_CLOSE, and
// that destroys the window. Each step goes through the window's own procedure, which can stop the
// chain by handling the message itself.
extern "C" LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // CreateWindowExA gives up on a window whose procedure answers 0 here.
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are masked off because Win32 reserves them for the
      // system's own use.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN)) {
        SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    default:
      return 0;
  }
}
