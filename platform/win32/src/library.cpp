/*
 * Loads Linux shared objects under the names a program uses for Windows DLLs. LoadLibraryA
 * rewrites the name, lists the places to look, picks the first file that exists and gives it to
 * dlopen. The dlopen handle itself serves as the HMODULE, so GetProcAddress and FreeLibrary pass
 * it straight to dlsym and dlclose, and no table of modules is kept.
 */
#include "win32/library.h"

#include "win32/debug.h"

#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

// "Plugins\Foo.DLL" becomes "Plugins/Foo.so" and "foo.dll" becomes "./foo.so". A name with another
// ending keeps it, and an empty name stays empty.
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

// With the program in /opt/app, "foo.dll" gives "/opt/app/foo.so", then "./foo.so". The list is
// never empty, which LoadLibraryA relies on when it takes the last entry.
std::vector<std::string> ZekLibraryCandidates(const std::string& fileName, const std::string& programDirectory) {
  const std::string path = ZekLibraryPath(fileName);
  if (path.empty() || path.front() == '/' || programDirectory.empty()) return {path};
  const std::string relative = path.compare(0, 2, "./") == 0 ? path.substr(2) : path;
  return {programDirectory + "/" + relative, path};
}

// A link that cannot be read gives an empty string, which leaves ZekLibraryCandidates with the
// plain path alone.
std::string ZekProgramDirectory() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

extern "C" HMODULE LoadLibraryA(LPCSTR fileName) {
  if (!fileName) return nullptr;
  // The first candidate that exists is the one loaded; with none, the last
  // one's error is the one reported.
  const std::vector<std::string> candidates = ZekLibraryCandidates(fileName, ZekProgramDirectory());
  std::string path = candidates.back();
  for (const std::string& candidate : candidates) {
    if (access(candidate.c_str(), F_OK) == 0) {
      path = candidate;
      break;
    }
  }
  // RTLD_NOW makes a missing symbol fail here instead of at its first call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    const std::string line = std::string("LoadLibraryA(") + fileName + "): " + (reason ? reason : "cannot be loaded") + "\n";
    OutputDebugStringA(line.c_str());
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
