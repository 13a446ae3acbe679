// One register operand of a vertex-shader instruction, as written:
// [-]register[.components], where the register is r#, v#, c#, c[a0.x + #],
// a0, oPos, oFog, oPts, oD# or oT#.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zek {

struct ShaderOperand {
  uint32_t type = 0;     // D3DSHADER_PARAM_REGISTER_TYPE
  uint32_t number = 0;   // register number, or the offset added to a0.x
  bool relative = false; // c[a0.x + number]
  bool negate = false;
  std::string components;  // "xyzw" letters after the dot ("rgba" mapped); empty without a dot
};

// Reads `text` (no blanks, lower case). On failure returns nothing and puts
// the reason in `error`.
std::optional<ShaderOperand> ParseShaderOperand(std::string_view text, std::string& error);

}  // namespace zek
