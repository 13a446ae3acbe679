// The two entry points every part library exports, as plain C functions.
#pragma once

#include "sdk/DemoPart.h"

// A pointer-sized value that CreatePart stores for the host and DeletePart
// receives back unchanged.
using PartHandle = void*;

// Creates the part `partName` (zero-terminated); writes the library's handle
// for it through `handle`. Returns null when the library has no such part.
using CreatePartFunc = DemoPart* (*)(const char* partName, PartHandle* handle);
// Hands a part back to its library.
using DeletePartFunc = void (*)(PartHandle handle);

extern "C" {
DemoPart* CreatePart(const char* partName, PartHandle* handle);
void DeletePart(PartHandle handle);
}
