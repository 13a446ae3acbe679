// A vs.1.0 / vs.1.1 token stream read into instructions, checked register by
// register, ready to be written out as GLSL.
#pragma once

#include <d3d8.h>

#include <cstddef>
#include <string>
#include <vector>

namespace zek::d3d8::vs {

struct Destination {
  D3DSHADER_PARAM_REGISTER_TYPE type;
  DWORD number;
  DWORD writeMask;  // bits 0-3: x, y, z, w
};

struct Source {
  D3DSHADER_PARAM_REGISTER_TYPE type;
  DWORD number;     // for relative addressing, the offset added to a0.x
  bool relative;    // c[a0.x + number]
  bool negate;
  DWORD swizzle[4]; // source component read by each channel, 0 = x .. 3 = w
};

struct Instruction {
  D3DSHADER_INSTRUCTION_OPCODE_TYPE opcode;
  Destination dst;
  std::vector<Source> src;
};

struct DecodedShader {
  DWORD minorVersion = 0;
  std::vector<Instruction> instructions;  // nop and comments dropped
};

// Reads tokens[0..count). On failure returns false with `error` naming the
// problem and the offset of the token it was found at.
bool DecodeVertexShader(const DWORD* tokens, std::size_t count, DecodedShader& shader, std::string& error);

}  // namespace zek::d3d8::vs
