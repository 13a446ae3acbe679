// libFuzzer target for the vertex-shader assembler and, for every text it
// accepts, the translator of its tokens to GLSL. The assembler either gives
// tokens and no errors or errors and no tokens; the translator must take
// every stream the assembler makes.
#include <d3d8/vertex_shader_glsl.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shader_assembler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zek::AssembledShader shader =
      zek::AssembleVertexShader(std::string_view(reinterpret_cast<const char*>(data), size));
  if (shader.code.empty() == shader.errors.empty()) std::abort();
  if (shader.code.empty()) return 0;
  std::string glsl, error;
  if (!zek::d3d8::TranslateVertexShader(shader.code.data(), shader.code.size(), glsl, error)) {
    std::fprintf(stderr, "assembled tokens refused by the translator: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}
