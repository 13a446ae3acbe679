// Scene numbers that must lie in a range: NaN and the infinities fail the
// comparison and so are refused with the same message.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "effects/common/SceneFile.h"

namespace effects {

[[noreturn]] inline void RangeError(const SceneSection& section, std::string_view key, float low, float high) {
  char range[64];
  std::snprintf(range, sizeof(range), " must be %g to %g", static_cast<double>(low), static_cast<double>(high));
  throw SceneError("[" + section.name() + "] " + std::string(key) + range);
}

inline float NumberIn(const SceneSection& section, std::string_view key, float low, float high) {
  const float value = section.Number(key);
  if (!(value >= low && value <= high)) RangeError(section, key, low, high);
  return value;
}

inline int CountIn(const SceneSection& section, std::string_view key, int low, int high) {
  const float value = NumberIn(section, key, static_cast<float>(low), static_cast<float>(high));
  if (value != static_cast<float>(static_cast<int>(value))) RangeError(section, key, static_cast<float>(low), static_cast<float>(high));
  return static_cast<int>(value);
}

}  // namespace effects
