// Win32 layer: resources of a module.
//
// A program's resources are compiled into it as data and registered with the
// layer when the program starts (ZekRegisterResource, from a static
// initialiser beside the data). A module handle names whose resources are
// meant; resources registered for the null module belong to the program and
// are found from any module handle that has none of that name.
#pragma once

#include "win32/types.h"

#define RT_DIALOG MAKEINTRESOURCEA(5)

struct HRSRC__;
using HRSRC = HRSRC__*;

extern "C" {

// Adds a resource: `type` and `name` are strings or MAKEINTRESOURCE ordinals;
// the data is not copied and must stay (static data of the program). A second
// registration of the same module, type and name replaces the first.
BOOL ZekRegisterResource(HMODULE module, LPCSTR type, LPCSTR name, WORD language, const void* data,
                         DWORD size);

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);

}  // extern "C"
