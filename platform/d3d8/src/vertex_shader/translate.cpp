/*
 * Decodes the token stream, then writes it out as GLSL; a failed decode returns false and leaves
 * glsl untouched.
 */
#include <d3d8/vertex_shader_glsl.h>

#include "decoded_shader.h"
#include "glsl_emit.h"

namespace zek::d3d8 {

bool TranslateVertexShader(const DWORD* tokens, std::size_t count, std::string& glsl, std::string& error) {
  vs::DecodedShader shader;
  if (!vs::DecodeVertexShader(tokens, count, shader, error)) return false;
  glsl = vs::EmitGlsl(shader);
  return true;
}

}  // namespace zek::d3d8
