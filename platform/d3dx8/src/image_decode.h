// Pictures decoded from files held in memory, to 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zek {

// What kind of file a picture came from (the D3DXIMAGE_FILEFORMAT values).
enum class ImageFileType : uint32_t { Jpeg = 1, Tga = 2 };

// The D3DFORMAT values of the pixel layouts that the decoders report.
enum FileFormat : uint32_t {
  kFileR8G8B8 = 20,
  kFileA8R8G8B8 = 21,
  kFileX8R8G8B8 = 22,
  kFileX1R5G5B5 = 24,
  kFileA1R5G5B5 = 25,
  kFileL8 = 50,
  kFileA8L8 = 51,
};

struct DecodedImage {
  uint32_t width = 0;
  uint32_t height = 0;
  // 0xAARRGGBB, rows from the top of the picture, `width` pixels each.
  std::vector<uint32_t> pixels;
  // The D3DFORMAT that describes the file's own pixels (R8G8B8 for a 24-bit
  // TGA, L8 for a grey JPEG, ...); alpha is 0xFF where the file has none.
  uint32_t fileFormat = 0;
  ImageFileType fileType = ImageFileType::Jpeg;
};

// Largest side and pixel count accepted (4096 by 4096, 64 MB decoded), so
// that a damaged or hostile header cannot ask for gigabytes.
constexpr uint32_t kMaxImageSide = 16384;
constexpr uint64_t kMaxImagePixels = uint64_t{1} << 24;

// Whether the decoders take a picture of that size; when not, the reason is
// kept for LastPictureProblem on this thread.
bool PictureSizeAllowed(uint64_t width, uint64_t height);

// JPEG (by its signature) or TGA (types 2, 3, 10 and 11). Nothing for
// anything else or for a damaged or truncated file.
std::optional<DecodedImage> DecodeImage(const void* data, size_t size);

std::optional<DecodedImage> DecodeJpeg(const uint8_t* data, size_t size);
std::optional<DecodedImage> DecodeTga(const uint8_t* data, size_t size);

}  // namespace zek
