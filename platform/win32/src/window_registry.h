// The layer's table of window classes and windows. Handles are looked up
// here on every call, so a stale or made-up handle fails cleanly instead of
// touching freed memory. Other services of the layer (dialogs) register their
// own windows here so that messages reach them like any other window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win32/window.h"

struct SDL_Window;

namespace zek::win32 {

struct WindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC procedure = nullptr;
  HINSTANCE instance = nullptr;
  HBRUSH background = nullptr;
};

struct Window {
  HWND handle = nullptr;
  std::string className;
  std::string text;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;
  HINSTANCE instance = nullptr;
  LONG id = 0;
  LONG_PTR userData = 0;
  RECT childRect{};            // child windows: position in the parent's client area
  SDL_Window* sdl = nullptr;   // top-level windows only
  bool destroying = false;     // DestroyWindow is under way
};

// Classes are matched by exact name; a second registration of a name fails.
bool AddWindowClass(WindowClass windowClass);
bool RemoveWindowClass(const char* name);
const WindowClass* FindWindowClass(const char* name);

// Takes ownership and hands out a new handle, never reused in the process.
HWND AddWindow(std::unique_ptr<Window> window);
Window* FindWindow(HWND handle);
Window* FindWindowBySdlId(std::uint32_t sdlWindowId);
std::unique_ptr<Window> RemoveWindow(HWND handle);
std::vector<HWND> ChildWindows(HWND parent);
std::vector<HWND> TopLevelWindows();

}  // namespace zek::win32
