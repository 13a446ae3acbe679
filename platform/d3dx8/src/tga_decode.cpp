// TGA, as its published layout gives it:
//   0  id length          1  colour-map type (0 none, 1 present)
//   2  image type: 2 true colour, 3 grey, 10 and 11 the same run-length coded
//   3  colour-map first entry (16), length (16), entry bits (8)
//   8  x and y origin (16 each)   12 width (16)   14 height (16)
//  16  bits per pixel   17 descriptor: bits 0-3 alpha bits, bit 4 right to
//      left, bit 5 top to bottom
//  18  image id, then the colour map (skipped), then the pixels, little-endian
//      B G R [A] for true colour. A run-length packet is a header byte
//      (bit 7 set: one pixel repeated, else raw pixels; low 7 bits count - 1)
//      and its pixels; packets may cross rows.
#include "image_decode.h"

namespace zek {
namespace {

constexpr size_t kHeaderBytes = 18;

struct TgaHeader {
  uint32_t idLength, colorMapType, imageType, colorMapLength, colorMapBits;
  uint32_t width, height, bitsPerPixel, alphaBits;
  bool rightToLeft, topToBottom;
};

uint32_t U16(const uint8_t* p) { return p[0] | p[1] << 8; }

TgaHeader ReadHeader(const uint8_t* p) {
  return {p[0], p[1], p[2], U16(p + 5), p[7], U16(p + 12), U16(p + 14), p[16],
          p[17] & 0x0Fu, (p[17] & 0x10) != 0, (p[17] & 0x20) != 0};
}

bool IsGrey(const TgaHeader& h) { return h.imageType == 3 || h.imageType == 11; }
bool IsRunLength(const TgaHeader& h) { return h.imageType == 10 || h.imageType == 11; }

// The file format for the header, or 0 when this decoder does not read it.
uint32_t FormatOf(const TgaHeader& h) {
  if (h.imageType != 2 && h.imageType != 3 && h.imageType != 10 && h.imageType != 11) return 0;
  if (h.colorMapType > 1) return 0;
  if (IsGrey(h)) return h.bitsPerPixel == 8 ? kFileL8 : h.bitsPerPixel == 16 ? uint32_t{kFileA8L8} : 0;
  switch (h.bitsPerPixel) {
    case 15: return kFileX1R5G5B5;
    case 16: return h.alphaBits ? kFileA1R5G5B5 : kFileX1R5G5B5;
    case 24: return kFileR8G8B8;
    case 32: return h.alphaBits ? kFileA8R8G8B8 : kFileX8R8G8B8;
    default: return 0;
  }
}

// One stored pixel to 0xAARRGGBB.
uint32_t ToArgb(const uint8_t* p, const TgaHeader& h, uint32_t format) {
  auto expand5 = [](uint32_t v) { return (v << 3) | (v >> 2); };
  switch (format) {
    case kFileL8: return 0xFF000000u | p[0] * 0x010101u;
    case kFileA8L8: return uint32_t{p[1]} << 24 | p[0] * 0x010101u;
    case kFileX1R5G5B5:
    case kFileA1R5G5B5: {
      const uint32_t v = U16(p);
      const uint32_t a = format == kFileA1R5G5B5 && !(v & 0x8000) ? 0 : 0xFF;
      return a << 24 | expand5((v >> 10) & 31) << 16 | expand5((v >> 5) & 31) << 8 | expand5(v & 31);
    }
    case kFileR8G8B8: return 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
    default: {  // 32 bits: B G R A
      const uint32_t a = h.alphaBits ? p[3] : 0xFF;
      return a << 24 | p[2] << 16 | p[1] << 8 | p[0];
    }
  }
}

// Reads `count` pixels in file order into `out`; false when the data ends first.
bool ReadPixels(const uint8_t*& p, const uint8_t* end, const TgaHeader& h, uint32_t format,
                uint32_t* out, size_t count) {
  const size_t bytes = (h.bitsPerPixel + 7) / 8;
  if (!IsRunLength(h)) {
    if (static_cast<size_t>(end - p) / bytes < count) return false;
    for (size_t i = 0; i < count; ++i, p += bytes) out[i] = ToArgb(p, h, format);
    return true;
  }
  size_t done = 0;
  while (done < count) {
    if (p == end) return false;
    const uint8_t packet = *p++;
    const size_t n = (packet & 0x7F) + 1u;
    if (n > count - done) return false;  // a packet past the last pixel
    const size_t stored = packet & 0x80 ? 1 : n;
    if (static_cast<size_t>(end - p) / bytes < stored) return false;
    for (size_t i = 0; i < n; ++i) out[done + i] = ToArgb(p + (packet & 0x80 ? 0 : i * bytes), h, format);
    p += stored * bytes;
    done += n;
  }
  return true;
}

}  // namespace

std::optional<DecodedImage> DecodeTga(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return std::nullopt;
  const TgaHeader h = ReadHeader(data);
  const uint32_t format = FormatOf(h);
  if (format == 0 || !PictureSizeAllowed(h.width, h.height)) return std::nullopt;
  const size_t colorMapBytes = h.colorMapType ? (size_t{h.colorMapLength} * h.colorMapBits + 7) / 8 : 0;
  if (size - kHeaderBytes < h.idLength + colorMapBytes) return std::nullopt;
  const uint8_t* p = data + kHeaderBytes + h.idLength + colorMapBytes;
  // What is left cannot hold more pixels than this (a run-length packet of
  // one header byte and one pixel gives 128), so a damaged size is refused
  // before anything is allocated for it.
  const size_t pixelBytes = (h.bitsPerPixel + 7) / 8, left = size_t(data + size - p);
  const size_t storable = IsRunLength(h) ? left / (1 + pixelBytes) * 128 : left / pixelBytes;
  if (uint64_t{h.width} * h.height > storable) return std::nullopt;

  DecodedImage image;
  image.width = h.width;
  image.height = h.height;
  image.fileFormat = format;
  image.fileType = ImageFileType::Tga;
  std::vector<uint32_t> stored(size_t{h.width} * h.height);
  if (!ReadPixels(p, data + size, h, format, stored.data(), stored.size())) return std::nullopt;

  // Rows to top-down, left to right, whatever the file's origin.
  image.pixels.resize(stored.size());
  for (uint32_t y = 0; y < h.height; ++y) {
    const uint32_t* from = &stored[size_t{h.topToBottom ? y : h.height - 1 - y} * h.width];
    uint32_t* to = &image.pixels[size_t{y} * h.width];
    for (uint32_t x = 0; x < h.width; ++x) to[x] = from[h.rightToLeft ? h.width - 1 - x : x];
  }
  return image;
}

}  // namespace zek
