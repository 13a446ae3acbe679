// GLSL 3.30 source for one program key: the fixed-function vertex stage (or
// the wrapper around a translated vertex shader) and the texture-stage
// fragment stage. Both write Direct3D clip space through zek_ToGl, the one
// place where Direct3D's conventions become OpenGL's.
#pragma once

#include <string>

#include "program_key.h"

namespace zek::d3d8 {

struct VertexShaderObject;

std::string VertexProgramSource(const ProgramKey& key, const VertexShaderObject* shader);
std::string FragmentProgramSource(const ProgramKey& key);

}  // namespace zek::d3d8
