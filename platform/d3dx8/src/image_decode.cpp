#include "image_decode.h"

#include <string>

#include "d3dx8/prepared_texture.h"

namespace zek {
namespace {

thread_local std::string t_pictureProblem;

}  // namespace

std::string LastPictureProblem() { return t_pictureProblem; }

bool PictureSizeAllowed(uint64_t width, uint64_t height) {
  if (width == 0 || height == 0) return false;  // no picture, not a large one
  if (width <= kMaxImageSide && height <= kMaxImageSide &&
      width * height <= kMaxImagePixels)
    return true;
  t_pictureProblem = std::to_string(width) + "x" + std::to_string(height) + " pixels, more than the " +
                     std::to_string(kMaxImagePixels) + " (sides up to " + std::to_string(kMaxImageSide) +
                     ") a picture may have";
  return false;
}

std::optional<DecodedImage> DecodeImage(const void* data, size_t size) {
  t_pictureProblem.clear();
  if (!data || size == 0) return std::nullopt;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // A JPEG file opens with the start-of-image marker FF D8 and another marker.
  if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return DecodeJpeg(bytes, size);
  // TGA has no signature; its decoder checks the header field by field.
  return DecodeTga(bytes, size);
}

}  // namespace zek
