// What a backend reports of itself: the adapter's description and the
// limits the capabilities are made from.
#pragma once

#include <d3d8.h>

#include <string>

namespace zek::d3d8 {

struct BackendLimits {
  std::string renderer = "OpenGL";
  std::string version;
  DWORD maxTextureSize = 2048;
  bool probed = false;
};

}  // namespace zek::d3d8
