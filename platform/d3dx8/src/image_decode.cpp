#include "image_decode.h"

namespace zek {

std::optional<DecodedImage> DecodeImage(const void* data, size_t size) {
  if (!data || size == 0) return std::nullopt;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // A JPEG file opens with the start-of-image marker FF D8 and another marker.
  if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return DecodeJpeg(bytes, size);
  // TGA has no signature; its decoder checks the header field by field.
  return DecodeTga(bytes, size);
}

}  // namespace zek
