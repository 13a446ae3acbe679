// Picture files: baseline JPEG for opaque pictures, uncompressed 32-bit TGA for alpha.
#pragma once

#include <string>

#include "content/gfx/Image.h"

namespace gfx {

// Both return false when the file cannot be written.
bool WriteJpeg(const std::string& path, const Image& image, int quality);
bool WriteTga(const std::string& path, const Image& image);

}  // namespace gfx
