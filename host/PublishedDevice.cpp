#include "host/PublishedDevice.h"

#include <windows.h>

namespace {
// The block holds five pointer slots: loader, device, device manager, state
// manager, resource registry.
constexpr SIZE_T kBlockBytes = 5 * sizeof(void*);
constexpr int kDeviceSlot = 1;
}  // namespace

// The block is found by name, as the part libraries find it, so that the
// timeline objects need nothing of the code that creates it.
IDirect3DDevice8* PublishedDevice() {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, "GlobalObject");
  if (!mapping) return nullptr;
  IDirect3DDevice8* device = nullptr;
  if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, kBlockBytes)) {
    device = static_cast<IDirect3DDevice8* const*>(view)[kDeviceSlot];
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
  return device;
}
