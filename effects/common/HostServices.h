// The host's services as a part library sees them: the shared host block,
// opened by name once per library and kept mapped while the library is loaded.
#pragma once

#include <string>

#include <d3d8.h>

#include "sdk/GlobalObject.h"

class CFileLoader;
class CZt3_StateManager;

namespace effects {

// The block, or null when the host has not published one.
const GlobalObject* HostBlock();

// Each is null until the host has set its slot.
IDirect3DDevice8* HostDevice();
CFileLoader* HostLoader();
CZt3_StateManager* HostStateManager();

// Writes a line to the debugger output, prefixed with the part's name.
void ReportPartError(const std::string& part, const std::string& message);

}  // namespace effects
