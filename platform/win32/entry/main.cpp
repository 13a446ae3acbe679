#include <dlfcn.h>

#include "win32/entry.h"
#include "win32/window.h"

int main() {
  // The program's module handle is its own dlopen handle, like the handles
  // LoadLibraryA gives for part libraries.
  auto* self = static_cast<HINSTANCE>(dlopen(nullptr, RTLD_LAZY));
  char noCommandLine[] = "";
  return WinMain(self, nullptr, noCommandLine, SW_SHOWNORMAL);
}
