// Win32 layer: dynamic libraries, on dlopen.
//
// A library name is turned into a path of this system: every `\` becomes `/`
// and a trailing ".dll" (any letter case) becomes ".so". A relative name is
// looked for in the program's own directory first, then in the working
// directory, never on a search path: "dll\intro.dll" loads
// "<program directory>/dll/intro.so" when that file exists, else
// "./dll/intro.so". Loading the same file again gives the same module and
// counts one more use; each FreeLibrary gives one back.
#pragma once

#include <string>
#include <vector>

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

// A library name in this system's form, relative names relative to "./".
std::string ZekLibraryPath(const std::string& fileName);
// The paths LoadLibraryA tries for a library name, in order, with the
// program's directory given.
std::vector<std::string> ZekLibraryCandidates(const std::string& fileName, const std::string& programDirectory);
// The directory of the running program, without a trailing '/'.
std::string ZekProgramDirectory();
