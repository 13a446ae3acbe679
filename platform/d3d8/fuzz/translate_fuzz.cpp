// libFuzzer target for the vertex-shader translator on raw token streams, as
// CreateVertexShader could receive them: the input's bytes are the tokens.
// A stream is either refused with a reason or becomes GLSL.
#include <d3d8/vertex_shader_glsl.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<DWORD> tokens(size / sizeof(DWORD));
  if (!tokens.empty()) std::memcpy(tokens.data(), data, tokens.size() * sizeof(DWORD));
  std::string glsl, error;
  const bool ok = zek::d3d8::TranslateVertexShader(tokens.data(), tokens.size(), glsl, error);
  if (ok ? glsl.empty() : error.empty()) std::abort();
  return 0;
}
