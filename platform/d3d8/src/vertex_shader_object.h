// A vertex shader as CreateVertexShader made it: the declaration's layout
// and constants, the token streams (kept for the Get* calls) and, when it
// has code, the translated GLSL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vertex_layout.h"

namespace zek::d3d8 {

struct VertexShaderObject {
  std::uint32_t id = 0;  // unique for the device's lifetime: part of program keys
  VertexLayout layout;
  std::vector<DeclaredConstants> constants;
  std::vector<DWORD> declaration;
  std::vector<DWORD> function;  // empty: the fixed-function pipeline reads the declaration
  std::string glsl;             // translated function
};

}  // namespace zek::d3d8
