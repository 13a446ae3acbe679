// Assembler for vertex-shader text of versions 1.0 and 1.1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zek {

struct AssembledShader {
  // Version token, instructions, end token.
  std::vector<uint32_t> code;
  // Declaration fragment for the constants that `def` lines set: one
  // constant-memory token and four floats per line. Empty without `def`.
  std::vector<uint32_t> constants;
  // One "line N: ..." line per problem; empty when the text assembled.
  std::string errors;
};

// Lines end at '\n' ("\r\n" too); the last one needs no newline. Comments run
// from ';' or "//" to the end of the line, or between "/*" and "*/".
AssembledShader AssembleVertexShader(std::string_view text);

}  // namespace zek
