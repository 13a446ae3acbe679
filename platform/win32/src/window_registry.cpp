/*
 * Keeps the process-wide list of window classes and the map that owns the windows, both behind one
 * Registry made on first use. A window enters through AddWindow, which assigns its handle, is then
 * found by handle, SDL id or parent, and leaves through RemoveWindow, which gives ownership back.
 * Nothing here locks, so callers must keep concurrent use apart.
 */
#include "window_registry.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>

namespace zek::win32 {
namespace {

struct Registry {
  std::vector<WindowClass> classes;
  std::map<HWND, std::unique_ptr<Window>> windows;  // ordered: creation order
  std::uintptr_t nextHandle = 0x10000;
};

// Never destroyed: windows may be asked about while other globals go away.
Registry& TheRegistry() {
  static auto* registry = new Registry;
  return *registry;
}

}  // namespace

bool AddWindowClass(WindowClass windowClass) {
  // An empty or already registered name is refused, which keeps names unique and lets
  // FindWindowClass stop at its first match.
  if (windowClass.name.empty() || FindWindowClass(windowClass.name.c_str())) return false;
  TheRegistry().classes.push_back(std::move(windowClass));
  return true;
}

bool RemoveWindowClass(const char* name) {
  auto& classes = TheRegistry().classes;
  const auto found = std::find_if(classes.begin(), classes.end(),
                                  [&](const WindowClass& c) { return c.name == name; });
  if (found == classes.end()) return false;
  classes.erase(found);
  return true;
}

// The result points into the class vector, so adding or removing a class can invalidate it.
const WindowClass* FindWindowClass(const char* name) {
  if (!name) return nullptr;
  for (const auto& windowClass : TheRegistry().classes) {
    if (windowClass.name == name) return &windowClass;
  }
  return nullptr;
}

HWND AddWindow(std::unique_ptr<Window> window) {
  auto& registry = TheRegistry();
  // Multiples of 16, like real handles never small integers or odd values.
  const auto handle = reinterpret_cast<HWND>(registry.nextHandle);
  // The first window gets 0x10000, the next 0x10010; rising values are what makes the map's key
  // order the creation order.
  registry.nextHandle += 0x10;
  window->handle = handle;
  registry.windows.emplace(handle, std::move(window));
  return handle;
}

Window* FindWindow(HWND handle) {
  auto& windows = TheRegistry().windows;
  const auto found = windows.find(handle);
  return found == windows.end() ? nullptr : found->second.get();
}

Window* FindWindowBySdlId(std::uint32_t sdlWindowId) {
  for (auto& [handle, window] : TheRegistry().windows) {
    if (window->sdl && SDL_GetWindowID(window->sdl) == sdlWindowId) return window.get();
  }
  return nullptr;
}

std::unique_ptr<Window> RemoveWindow(HWND handle) {
  auto& windows = TheRegistry().windows;
  const auto found = windows.find(handle);
  if (found == windows.end()) return nullptr;
  // Ownership is moved out before the erase, which would otherwise destroy the Window along with
  // its map entry.
  auto window = std::move(found->second);
  windows.erase(found);
  return window;
}

std::vector<HWND> ChildWindows(HWND parent) {
  // Handles are copied out, so the caller can remove windows while walking the result.
  std::vector<HWND> children;
  for (auto& [handle, window] : TheRegistry().windows) {
    if (window->parent == parent && (window->style & WS_CHILD)) children.push_back(handle);
  }
  return children;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> topLevel;
  for (auto& [handle, window] : TheRegistry().windows) {
    if (!(window->style & WS_CHILD)) topLevel.push_back(handle);
  }
  return topLevel;
}

}  // namespace zek::win32
