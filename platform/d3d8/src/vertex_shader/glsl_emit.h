// Writes a decoded vertex shader as GLSL 3.30 under the translator contract
// of d3d8/vertex_shader_glsl.h.
#pragma once

#include <string>

#include "decoded_shader.h"

namespace zek::d3d8::vs {

std::string EmitGlsl(const DecodedShader& shader);

}  // namespace zek::d3d8::vs
