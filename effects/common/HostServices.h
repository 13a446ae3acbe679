// The host's services as a part library sees them: the shared host block,
// opened by name once per library and kept mapped while the library is loaded.
#pragma once

#include <string>

#include "sdk/GlobalObject.h"

namespace effects {

// The block, or null when the host has not published one.
const GlobalObject* HostBlock();

// Writes a line to the debugger output, prefixed with the part's name.
void ReportPartError(const std::string& part, const std::string& message);

}  // namespace effects
