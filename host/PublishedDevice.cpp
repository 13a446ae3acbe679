#include "host/PublishedDevice.h"

#include <windows.h>

#include "sdk/GlobalObject.h"

// The block is found by name, as the part libraries find it, so that the
// timeline objects need nothing of the code that creates it.
IDirect3DDevice8* PublishedDevice() {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, kGlobalObjectName);
  if (!mapping) return nullptr;
  IDirect3DDevice8* device = nullptr;
  if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(GlobalObject))) {
    device = static_cast<const GlobalObject*>(view)->device;
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
  return device;
}
