#include "win32/library.h"

#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>

std::string ZekLibraryPath(const std::string& fileName) {
  std::string path = fileName;
  std::replace(path.begin(), path.end(), '\\', '/');
  constexpr char kDll[] = ".dll";
  constexpr std::size_t kDllLength = sizeof kDll - 1;
  if (path.size() >= kDllLength && strcasecmp(path.c_str() + path.size() - kDllLength, kDll) == 0) {
    path.replace(path.size() - kDllLength, kDllLength, ".so");
  }
  // dlopen searches the library path for a name without a slash; a name with
  // one is opened as given, relative to the working directory.
  if (!path.empty() && path.find('/') == std::string::npos) path.insert(0, "./");
  return path;
}

extern "C" HMODULE LoadLibraryA(LPCSTR fileName) {
  if (!fileName) return nullptr;
  const std::string path = ZekLibraryPath(fileName);
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    std::fprintf(stderr, "LoadLibraryA(%s): %s\n", fileName, reason ? reason : "cannot be loaded");
  }
  return static_cast<HMODULE>(handle);
}

extern "C" FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  if (!module || !procName) return nullptr;
  dlerror();
  return reinterpret_cast<FARPROC>(dlsym(module, procName));
}

extern "C" BOOL FreeLibrary(HMODULE module) {
  if (!module) return FALSE;
  return dlclose(module) == 0 ? TRUE : FALSE;
}
