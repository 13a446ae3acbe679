// CreatePart and DeletePart over a library's table of parts. The handle a
// library gives the host is the part itself; DeletePart destroys it. The
// first CreatePart makes the table's parts ahead (PartsAhead).
#pragma once

#include <cstddef>

#include "sdk/PartExports.h"

namespace effects {

class EffectPart;

struct PartEntry {
  const char* name;
  EffectPart* (*create)();
};

template <typename Part>
EffectPart* MakePart() {
  return new Part();
}

// The part of that name from `table`, or null for a name the library does not know.
DemoPart* CreateFromTable(const PartEntry* table, std::size_t count, const char* partName,
                          PartHandle* handle);
void DeleteByHandle(PartHandle handle);

}  // namespace effects

// Defines the library's two exports over `table` (an array of PartEntry).
#define ZEK_EXPORT_PARTS(table)                                                              \
  extern "C" __attribute__((visibility("default"))) DemoPart* CreatePart(const char* partName, \
                                                                         PartHandle* handle) { \
    return effects::CreateFromTable(table, sizeof(table) / sizeof(table[0]), partName, handle); \
  }                                                                                          \
  extern "C" __attribute__((visibility("default"))) void DeletePart(PartHandle handle) {     \
    effects::DeleteByHandle(handle);                                                         \
  }
