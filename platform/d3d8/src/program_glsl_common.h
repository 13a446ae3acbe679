// Pieces both program stages share: the varyings between them.
#pragma once

#include <string>

#include "program_key.h"

namespace zek::d3d8 {

// `direction` is "out" or "in". Colours are flat under D3DSHADE_FLAT.
inline std::string Varyings(const ProgramKey& key, const char* direction) {
  const std::string colour = std::string(key.flat ? "flat " : "") + direction;
  std::string s = colour + " vec4 zek_diffuse;\n" + colour + " vec4 zek_specular;\n";
  s += std::string(direction) + " float zek_fog;\n";
  for (unsigned i = 0; i < key.stageCount; ++i) {
    if (key.stages[i].hasTexture) s += std::string(direction) + " vec4 zek_tc" + std::to_string(i) + ";\n";
  }
  return s;
}

}  // namespace zek::d3d8
