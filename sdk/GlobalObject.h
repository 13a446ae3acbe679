// The shared host block: the host's services, published to the part libraries
// through the named file mapping "GlobalObject". The pointers are addresses in
// the host's process. Slot order is the binary contract; on x86-64 each slot
// is 8 bytes, so the block is 40 bytes.
#pragma once

#include <cstddef>

class CFileLoader;
class IDirect3DDevice8;
class CD3DHandler;
class CZt3_StateManager;
class CResourceRegistry;

// The name of the mapping that holds the block.
inline constexpr char kGlobalObjectName[] = "GlobalObject";

struct GlobalObject {
  CFileLoader* loader;            // set before the settings dialog
  IDirect3DDevice8* device;       // set once the device exists
  CD3DHandler* deviceManager;     // set before the settings dialog
  CZt3_StateManager* stateManager;
  CResourceRegistry* registry;
};

static_assert(offsetof(GlobalObject, loader) == 0 * sizeof(void*));
static_assert(offsetof(GlobalObject, device) == 1 * sizeof(void*));
static_assert(offsetof(GlobalObject, deviceManager) == 2 * sizeof(void*));
static_assert(offsetof(GlobalObject, stateManager) == 3 * sizeof(void*));
static_assert(offsetof(GlobalObject, registry) == 4 * sizeof(void*));
static_assert(sizeof(GlobalObject) == 5 * sizeof(void*));
static_assert(sizeof(void*) != 8 || sizeof(GlobalObject) == 40);
