/*
 * Makes and releases the named memory block the host shares with its part libraries. Both globals
 * are set only once mapping and view exist, so a failed attempt leaves them null.
 */
#include "parts/SharedHostBlock.h"

#include <windows.h>

GlobalObject* g_globalObject = nullptr;

namespace {
HANDLE g_mapping = nullptr;
}  // namespace

bool CreateSharedHostBlock() {
  if (g_globalObject) return true;
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(GlobalObject), kGlobalObjectName);
  if (!mapping) return false;
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(GlobalObject));
  if (!view) {
    CloseHandle(mapping);
    return false;
  }
  g_mapping = mapping;
  g_globalObject = static_cast<GlobalObject*>(view);
  return true;
}

void ReleaseSharedHostBlock() {
  // Each is tested on its own, so a second release does nothing.
  if (g_globalObject) UnmapViewOfFile(g_globalObject);
  if (g_mapping) CloseHandle(g_mapping);
  g_globalObject = nullptr;
  g_mapping = nullptr;
}
