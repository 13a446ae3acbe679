// Lifetime of the SDL windows behind window handles.
#include "win32/sdl_window.h"

#include <SDL2/SDL.h>

#include <map>
#include <set>

#include "sdl_window_lifetime.h"
#include "window_registry.h"

namespace zek::win32 {
namespace {

// Counts the holders of each SDL window. A window in the orphaned set has lost its handle and is
// destroyed by its last release.
struct Holds {
  std::map<SDL_Window*, int> counts;
  std::set<SDL_Window*> orphaned;  // its handle was destroyed while held
};

Holds& TheHolds() {
  static auto* holds = new Holds;
  return *holds;
}

}  // namespace

void RetireSdlWindow(SDL_Window* window) {
  auto& holds = TheHolds();
  SDL_HideWindow(window);
  // Looking up a window nobody holds adds an entry of 0, which the erase below removes again.
  if (holds.counts[window] > 0) {
    holds.orphaned.insert(window);
    return;
  }
  holds.counts.erase(window);
  SDL_DestroyWindow(window);
}

}  // namespace zek::win32

using namespace zek::win32;

extern "C" SDL_Window* ZekWindowFromHandle(HWND handle) {
  const Window* window = FindWindow(handle);
  return window ? window->sdl : nullptr;
}

// Each hold needs one matching ZekReleaseSdlWindow, or a retired window stays hidden and is never
// destroyed.
extern "C" void ZekHoldSdlWindow(SDL_Window* window) {
  if (window) ++TheHolds().counts[window];
}

extern "C" void ZekReleaseSdlWindow(SDL_Window* window) {
  auto& holds = TheHolds();
  const auto count = holds.counts.find(window);
  if (count == holds.counts.end() || count->second <= 0) return;
  if (--count->second > 0) return;
  holds.counts.erase(count);
  // For an orphaned window this was the last holder, so the pointer is invalid from here on.
  if (holds.orphaned.erase(window) > 0) SDL_DestroyWindow(window);
}
