// Every picture of the show: its path in the archive, its size and how it is drawn.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/gfx/Image.h"
#include "content/gfx/Lettering.h"

namespace gfx {

struct Fonts {
  explicit Fonts(const std::string& directory);
  Font regular, bold, narrowBold;
};

struct Picture {
  std::string path;  // inside the archive, '/' between parts
  int width, height;
  bool alpha;        // TGA with alpha; otherwise an opaque JPEG
  std::function<Image(const Fonts&)> draw;  // returns a width x height picture
};

const std::vector<Picture>& Pictures();

}  // namespace gfx
