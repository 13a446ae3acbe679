// Runs translated vertex shaders on the OpenGL driver (Mesa's llvmpipe
// without a GPU) and reads their outputs back through transform feedback,
// with a wrapper built to the translator's contract: the inputs v0..v15, the
// constants c[96], the output registers as globals with their defaults.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace zek::test {

using Vec4 = std::array<float, 4>;

struct VertexShaderOutputs {
  Vec4 oPos, oD0, oD1, oT[8], oFog, oPts;
};

class VertexShaderRunner {
 public:
  // Null, with the reason in `error`, when no OpenGL 3.3 core context can be
  // made (no driver).
  static std::unique_ptr<VertexShaderRunner> Create(std::string& error);
  virtual ~VertexShaderRunner() = default;

  // Compiles `translated` inside the wrapper and runs it for one vertex with
  // the given inputs and constants. Nothing, with the compiler's log in
  // `error`, when it does not compile or link.
  virtual std::optional<VertexShaderOutputs> Run(const std::string& translated, const Vec4 (&inputs)[16],
                                                 const Vec4 (&constants)[96], std::string& error) = 0;
};

}  // namespace zek::test
