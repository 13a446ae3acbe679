// Creating and destroying windows, their rectangles, styles and texts.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "message_queue.h"
#include "sdl_video.h"
#include "sdl_window_lifetime.h"
#include "win32/debug.h"
#include "window_registry.h"

using namespace zek::win32;

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// WS_CAPTION consists of two bits, one of which is WS_BORDER. Testing for any bit would give a
// title bar to a window that only has a border.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// The SDL window follows the style at once: visibility, frame, resizing.
void ApplyStyle(const Window& window) {
  // Child windows have no SDL window and exist only as records, so their style has nothing to act
  // on.
  if (!window.sdl) return;
  SDL_SetWindowBordered(window.sdl, HasCaption(window.style) ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowResizable(window.sdl, (window.style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
  if (window.style & WS_VISIBLE) {
    SDL_ShowWindow(window.sdl);
  } else {
    SDL_HideWindow(window.sdl);
  }
}

// Why a window could not be made, on the debugger output for whoever reads it.
void ReportSdlFailure(const char* call) {
  const std::string text = std::string("CreateWindowExA: ") + call + " failed: " + SDL_GetError() + "\n";
  OutputDebugStringA(text.c_str());
}

SDL_Window* CreateSdlWindow(const char* title, DWORD style, int x, int y, int width,
                            int height) {
  if (!EnsureSdlVideo()) {
    ReportSdlFailure("SDL_InitSubSystem");
    return nullptr;
  }
  // The window starts hidden whatever its style says. CreateWindowExA shows it through ApplyStyle
  // once the procedure has accepted it.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (!HasCaption(style)) flags |= SDL_WINDOW_BORDERLESS;
  if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
  // CW_USEDEFAULT in x decides for y as well, and in width for height.
  if (x == CW_USEDEFAULT) x = y = SDL_WINDOWPOS_UNDEFINED;
  if (width == CW_USEDEFAULT) {
    width = kDefaultWidth;
    height = kDefaultHeight;
  }
  SDL_Window* window = SDL_CreateWindow(title ? title : "", x, y, width, height, flags);
  if (!window) ReportSdlFailure("SDL_CreateWindow");
  return window;
}

// Sends the two creation messages; false when the procedure refuses.
bool SendCreationMessages(HWND handle, CREATESTRUCTA& create) {
  const auto param = reinterpret_cast<LPARAM>(&create);
  if (!SendMessageA(handle, WM_NCCREATE, 0, param)) return false;
  // The procedure may have destroyed the window during WM_NCCREATE, so the handle is checked
  // before the next message. The two messages refuse differently: WM_NCCREATE with 0, WM_CREATE
  // with -1.
  return IsWindow(handle) && SendMessageA(handle, WM_CREATE, 0, param) != -1;
}

// A child's rectangle is relative to its parent, so the origins are added up to the SDL window. A
// child at (10, 20) in a window at (100, 100) starts at (110, 120).
POINT ScreenOrigin(const Window& window) {
  if (window.sdl) {
    POINT origin{};
    int x = 0, y = 0;
    SDL_GetWindowPosition(window.sdl, &x, &y);
    origin.x = x;
    origin.y = y;
    return origin;
  }
  POINT origin{window.childRect.left, window.childRect.top};
  if (const Window* parent = FindWindow(window.parent)) {
    const POINT parentOrigin = ScreenOrigin(*parent);
    origin.x += parentOrigin.x;
    origin.y += parentOrigin.y;
  }
  return origin;
}

// SDL reports the size without the frame and in screen coordinates, which on a high-density
// display can be fewer than the pixels drawn.
SIZE ClientSize(const Window& window) {
  if (window.sdl) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window.sdl, &width, &height);
    return SIZE{width, height};
  }
  return SIZE{window.childRect.right - window.childRect.left,
              window.childRect.bottom - window.childRect.top};
}

// Changes the style bit and the SDL window together. IsWindowVisible and ShowWindow read only the
// bit, so showing or hiding the SDL window elsewhere would leave them out of step.
void SetVisible(Window& window, bool visible) {
  if (visible) {
    window.style |= WS_VISIBLE;
  } else {
    window.style &= ~WS_VISIBLE;
  }
  if (window.sdl) visible ? SDL_ShowWindow(window.sdl) : SDL_HideWindow(window.sdl);
}

}  // namespace

// Builds the record, adds it to the registry and only then sends the creation messages, because
// SendMessageA finds the procedure through the handle. Returns null for an unknown class, a child
// without an existing parent, a failure in SDL or a refusal by the procedure.
extern "C" HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                                int x, int y, int width, int height, HWND parent, HMENU menu,
                                HINSTANCE instance, LPVOID param) {
  const WindowClass* windowClass = FindWindowClass(className);
  if (!windowClass) return nullptr;
  const bool child = (style & WS_CHILD) != 0;
  if (child && !FindWindow(parent)) return nullptr;

  auto window = std::make_unique<Window>();
  window->className = windowClass->name;
  window->text = windowName ? windowName : "";
  // The procedure is copied from the class, so replacing it later with SetWindowLongPtrA affects
  // this window alone.
  window->procedure = windowClass->procedure;
  window->style = style;
  window->exStyle = exStyle;
  window->parent = parent;
  window->instance = instance;
  if (child) {
    // For a child window the menu argument carries its numeric id.
    window->id = static_cast<LONG>(reinterpret_cast<std::uintptr_t>(menu));
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
    window->childRect = RECT{x, y, x + width, y + height};
  } else {
    window->sdl = CreateSdlWindow(windowName, style, x, y, width, height);
    if (!window->sdl) return nullptr;
  }
  const HWND handle = AddWindow(std::move(window));

  // A top-level window's procedure sees the position and size as the caller passed them,
  // CW_USEDEFAULT included. For a child those defaults have already become 0.
  CREATESTRUCTA create{param,  instance, menu,      parent,    height,   width,
                       y,      x,        static_cast<LONG>(style), windowName,
                       className, exStyle};
  if (!SendCreationMessages(handle, create)) {
    // A refused window goes through the full teardown, so its procedure still gets WM_DESTROY and
    // WM_NCDESTROY. If it has already destroyed itself, this call does nothing.
    DestroyWindow(handle);
    return nullptr;
  }
  // Looked up again because the procedure may have destroyed the window during WM_CREATE. The
  // style comes from the record, so changes the procedure made while being created count too.
  if (Window* created = FindWindow(handle)) ApplyStyle(*created);
  return handle;
}

// The window is hidden first and gets WM_DESTROY while its children still exist. The children
// follow, each with its own children, and WM_NCDESTROY comes last. The record stays registered
// throughout, since SendMessageA could not reach the procedure without it.
extern "C" BOOL DestroyWindow(HWND handle) {
  Window* window = FindWindow(handle);
  if (!window) return FALSE;
  // A procedure that calls DestroyWindow again from WM_DESTROY must not recurse.
  if (window->destroying) return FALSE;
  window->destroying = true;
  SetVisible(*window, false);
  SendMessageA(handle, WM_DESTROY, 0, 0);
  for (HWND child : ChildWindows(handle)) DestroyWindow(child);
  SendMessageA(handle, WM_NCDESTROY, 0, 0);

  // Done after the last message, because PostMessageA accepts messages for this handle until then
  // and the procedure may have posted some while handling them.
  DropMessagesFor(handle);
  const auto removed = RemoveWindow(handle);
  // The record is gone, but the SDL window may live on, hidden, until those who hold it release
  // it.
  if (removed && removed->sdl) RetireSdlWindow(removed->sdl);
  return TRUE;
}

extern "C" BOOL IsWindow(HWND handle) { return FindWindow(handle) ? TRUE : FALSE; }

extern "C" BOOL IsWindowVisible(HWND handle) {
  const Window* window = FindWindow(handle);
  return window && (window->style & WS_VISIBLE) ? TRUE : FALSE;
}

// Returns whether the window was visible before, not whether the call succeeded. Every command
// except SW_HIDE just shows the window.
extern "C" BOOL ShowWindow(HWND handle, int command) {
  Window* window = FindWindow(handle);
  if (!window) return FALSE;
  const BOOL wasVisible = (window->style & WS_VISIBLE) ? TRUE : FALSE;
  SetVisible(*window, command != SW_HIDE);
  return wasVisible;
}

extern "C" BOOL GetWindowRect(HWND handle, LPRECT rect) {
  const Window* window = FindWindow(handle);
  if (!window || !rect) return FALSE;
  const POINT origin = ScreenOrigin(*window);
  const SIZE size = ClientSize(*window);
  *rect = RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
  return TRUE;
}

extern "C" BOOL GetClientRect(HWND handle, LPRECT rect) {
  const Window* window = FindWindow(handle);
  if (!window || !rect) return FALSE;
  const SIZE size = ClientSize(*window);
  *rect = RECT{0, 0, size.cx, size.cy};
  return TRUE;
}

// For a top-level window SDL keeps the position and size, while for a child the record's rectangle
// does. The insertAfter argument matters only for its two topmost values, and only for a window
// with an SDL window.
extern "C" BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height,
                             UINT flags) {
  Window* window = FindWindow(handle);
  if (!window) return FALSE;
  if (window->sdl) {
    if (!(flags & SWP_NOMOVE)) SDL_SetWindowPosition(window->sdl, x, y);
    if (!(flags & SWP_NOSIZE)) SDL_SetWindowSize(window->sdl, width, height);
    if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
      SDL_SetWindowAlwaysOnTop(window->sdl, insertAfter == HWND_TOPMOST ? SDL_TRUE : SDL_FALSE);
    }
    if (flags & SWP_FRAMECHANGED) ApplyStyle(*window);
  } else {
    RECT& r = window->childRect;
    // Moving keeps the size: (10, 10, 110, 60) moved to (30, 40) becomes (30, 40, 130, 90).
    // Resizing comes second and starts from the corner just set.
    if (!(flags & SWP_NOMOVE)) r = RECT{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
    if (!(flags & SWP_NOSIZE)) r = RECT{r.left, r.top, r.left + width, r.top + height};
  }
  if (flags & SWP_SHOWWINDOW) SetVisible(*window, true);
  // With both flags given, hiding wins because it is applied last.
  if (flags & SWP_HIDEWINDOW) SetVisible(*window, false);
  return TRUE;
}

// A result of 0 can mean an unknown window, an unsupported index or a stored value of 0.
extern "C" LONG_PTR GetWindowLongPtrA(HWND handle, int index) {
  const Window* window = FindWindow(handle);
  if (!window) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(window->parent);
    case GWL_ID: return window->id;
    // The cast to LONG keeps the sign as on Win32, so a style with its top bit set, such as
    // WS_POPUP, comes back negative.
    case GWL_STYLE: return static_cast<LONG>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG>(window->exStyle);
    case GWLP_USERDATA: return window->userData;
    default: return 0;
  }
}

extern "C" LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value) {
  Window* window = FindWindow(handle);
  if (!window) return 0;
  // Read before the switch overwrites it, since the caller gets the old value, for instance to
  // chain to the previous procedure.
  const LONG_PTR previous = GetWindowLongPtrA(handle, index);
  switch (index) {
    case GWLP_WNDPROC: window->procedure = reinterpret_cast<WNDPROC>(value); break;
    case GWL_ID: window->id = static_cast<LONG>(value); break;
    case GWL_STYLE:
      window->style = static_cast<DWORD>(value);
      // A new style shows at once, without a SetWindowPos call with SWP_FRAMECHANGED. Setting or
      // clearing WS_VISIBLE here also shows or hides the window.
      ApplyStyle(*window);
      break;
    case GWL_EXSTYLE: window->exStyle = static_cast<DWORD>(value); break;
    case GWLP_USERDATA: window->userData = value; break;
    // The instance and the parent can be read but not changed through this call, which returns 0
    // for them.
    default: return 0;
  }
  return previous;
}

// The value is narrowed to LONG, so procedures and other pointers need GetWindowLongPtrA.
extern "C" LONG GetWindowLongA(HWND handle, int index) {
  return static_cast<LONG>(GetWindowLongPtrA(handle, index));
}

extern "C" LONG SetWindowLongA(HWND handle, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrA(handle, index, value));
}

extern "C" int GetWindowTextA(HWND handle, LPSTR text, int capacity) {
  const Window* window = FindWindow(handle);
  if (!window || !text || capacity <= 0) return 0;
  // One byte is kept for the terminator: "Hello" with a capacity of 4 is cut to "Hel", and 3 is
  // returned.
  const auto length = std::min<std::size_t>(window->text.size(), capacity - 1);
  std::memcpy(text, window->text.data(), length);
  text[length] = '\0';
  return static_cast<int>(length);
}

// A null text clears the title. A child's text is only stored, to be read back by GetWindowTextA.
extern "C" BOOL SetWindowTextA(HWND handle, LPCSTR text) {
  Window* window = FindWindow(handle);
  if (!window) return FALSE;
  window->text = text ? text : "";
  if (window->sdl) SDL_SetWindowTitle(window->sdl, window->text.c_str());
  return TRUE;
}
