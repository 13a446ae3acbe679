/*
 * Builds a complete PNG in memory and writes it to disk in one go. WritePng lays the rows out with
 * their filter bytes, compresses them with zlib and wraps the result in chunks through PutChunk,
 * which relies on PutBigEndian for its numbers. WritePngFromBgrx reorders the device's pixels into
 * packed RGB and ends in WritePng, so both share its size check.
 */
#include "tools/common/PngFile.h"

#include <zlib.h>

#include <cstdio>
#include <memory>

namespace tools {
namespace {

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // Highest byte first: 640, or 0x280, goes out as 00 00 02 80.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: length, type, data, CRC-32 of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC starts at the type, leaving out the length before it, hence typeAt and the 4 extra
  // bytes.
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
  PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3) return false;
  // Each row starts with filter type 0 (none).
  std::vector<std::uint8_t> raw;
  // One filter byte per row: a 2x2 picture takes 2 * (2 * 3 + 1) = 14 bytes.
  raw.reserve(static_cast<std::size_t>(height) * (width * 3 + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const auto row = rgb.begin() + static_cast<std::ptrdiff_t>(y) * width * 3;
    raw.insert(raw.end(), row, row + width * 3);
  }
  uLongf packedBytes = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedBytes);
  if (compress2(packed.data(), &packedBytes, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return false;
  // compress2 replaced the upper bound in packedBytes with the real length; without the cut,
  // unused bytes would end up in IDAT.
  packed.resize(packedBytes);

  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!out) return false;
  return std::fwrite(file.data(), 1, file.size(), out.get()) == file.size();
}

bool WritePngFromBgrx(const std::string& path, int width, int height, const std::uint8_t* pixels, int pitch) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    // Steps by pitch, since a locked row can be longer than width * 4 bytes.
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) rgb.insert(rgb.end(), {row[x * 4 + 2], row[x * 4 + 1], row[x * 4]});
  }
  return WritePng(path, width, height, rgb);
}

}  // namespace tools
