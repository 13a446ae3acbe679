// The host's side of the shared host block: the named mapping "GlobalObject"
// through which the part libraries find the host's services. Host code reads
// and writes the slots through g_globalObject, the host's view of the block.
#pragma once

#include "sdk/GlobalObject.h"

// Null before CreateSharedHostBlock and after ReleaseSharedHostBlock.
extern GlobalObject* g_globalObject;

// Creates the mapping (backed by the paging file, read-write, the block's
// size) and maps all of it with full access; the slots start at zero. False,
// with nothing kept, when the mapping or the view cannot be made. Calling it
// again while the block exists keeps the existing block.
bool CreateSharedHostBlock();

// Unmaps the view and closes the mapping handle; the name goes with them.
void ReleaseSharedHostBlock();
