// Win32 layer: dynamic libraries, on dlopen.
//
// A library name is turned into a path of this system: every `\` becomes `/`
// and a trailing ".dll" (any letter case) becomes ".so"; a relative name is
// taken relative to the working directory, never from a search path. So
// "dll\intro.dll" loads "./dll/intro.so". Loading the same file again gives the
// same module and counts one more use; each FreeLibrary gives one back.
#pragma once

#include <string>

#include "win32/types.h"

extern "C" {
// The module, or null when the file cannot be loaded (the reason goes to
// stderr).
HMODULE LoadLibraryA(LPCSTR fileName);
// The exported function of that name, or null.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);
}

// An export as the function type it has: through void(*)(), the one function
// type that converts to any other without a warning.
template <typename Function>
Function ZekProcAs(FARPROC proc) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

// The path LoadLibraryA opens for a library name.
std::string ZekLibraryPath(const std::string& fileName);
