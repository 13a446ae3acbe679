/*
 * Looks a part up by exact name, preferring the instance PartsAhead has already made, and destroys
 * it later through its handle.
 */
#include "effects/common/PartFactory.h"

#include <cstring>

#include "effects/common/EffectPart.h"
#include "effects/common/PartsAhead.h"

namespace effects {

DemoPart* CreateFromTable(const PartEntry* table, std::size_t count, const char* partName,
                          PartHandle* handle) {
  if (partName == nullptr) return nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    if (std::strcmp(table[i].name, partName) != 0) continue;
    // A library has one table, so the first call's is the one.
    static PartsAhead ahead(table, count);
    EffectPart* part = ahead.Take(partName);
    // Take gives null for a part already handed out or whose scene did not load, so a repeated
    // request gets a fresh one.
    if (part == nullptr) part = table[i].create();
    if (handle != nullptr) *handle = part;
    return part;
  }
  return nullptr;
}

void DeleteByHandle(PartHandle handle) {
  if (handle != nullptr) static_cast<DemoPart*>(handle)->Destroy();
}

}  // namespace effects
