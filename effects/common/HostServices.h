// The host's services as a part library sees them: the shared host block,
// opened by name once per library and kept mapped while the library is loaded.
#pragma once

#include <string>
#include <string_view>

#include "sdk/GlobalObject.h"

namespace effects {

// The block, or null when the host has not published one.
const GlobalObject* HostBlock();

// A part's scene file as the host's registry names it and its loader reads it.
struct SceneText {
  std::string file;     // empty when none is registered
  std::string text;
  std::string problem;  // why there is no text; empty when there is
};
SceneText LoadSceneText(std::string_view partName);

// Writes a line to the debugger output, prefixed with the part's name.
void ReportPartError(const std::string& part, const std::string& message);

}  // namespace effects
