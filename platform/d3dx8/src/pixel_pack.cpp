/*
 * Converts pixels through a table that pairs a format with a function returning one texel in the
 * low bits of a 32-bit word. A caller finds a packer with FindPixelPacker, sizes its buffer with
 * TexelBytes and passes both to PackRow, which applies the function pixel by pixel. Compile-time
 * checks tie this table to the device's format table, so a texture format added to one and not the
 * other stops the build.
 */
#include "pixel_pack.h"

#include <d3d8/format_table.h>

#include <cstring>
#include <iterator>

namespace zek {
namespace {

// Channel c (0 blue, 1 green, 2 red, 3 alpha) rounded to `bits` bits.
constexpr uint32_t Channel(uint32_t argb, int c, int bits) {
  const uint32_t v = argb >> (8 * c) & 0xFF;
  // Adding 127 before dividing by 255 rounds to nearest instead of down. With 5 bits, 128 gives
  // (128 * 31 + 127) / 255 = 16. With 1 bit, 127 gives 0 and 128 gives 1, which is where A1R5G5B5
  // alpha switches on.
  return (v * ((1u << bits) - 1) + 127) / 255;
}

constexpr uint32_t PackA8R8G8B8(uint32_t p) { return p; }
constexpr uint32_t PackX8R8G8B8(uint32_t p) { return p | 0xFF000000u; }
constexpr uint32_t PackR5G6B5(uint32_t p) { return Channel(p, 2, 5) << 11 | Channel(p, 1, 6) << 5 | Channel(p, 0, 5); }
constexpr uint32_t Pack555(uint32_t p) { return Channel(p, 2, 5) << 10 | Channel(p, 1, 5) << 5 | Channel(p, 0, 5); }
constexpr uint32_t PackX1R5G5B5(uint32_t p) { return 0x8000u | Pack555(p); }
constexpr uint32_t PackA1R5G5B5(uint32_t p) { return Channel(p, 3, 1) << 15 | Pack555(p); }
constexpr uint32_t PackA4R4G4B4(uint32_t p) {
  return Channel(p, 3, 4) << 12 | Channel(p, 2, 4) << 8 | Channel(p, 1, 4) << 4 | Channel(p, 0, 4);
}
// Luminance with the Rec. 601 weights; a grey pixel keeps its value.
constexpr uint32_t PackL8(uint32_t p) {
  // The weights add up to 1000, so white stays 255, and the 500 rounds to nearest.
  return ((p >> 16 & 0xFF) * 299 + (p >> 8 & 0xFF) * 587 + (p & 0xFF) * 114 + 500) / 1000;
}
constexpr uint32_t PackA8(uint32_t p) { return p >> 24; }

constexpr PixelPacker kPackers[] = {
    {D3DFMT_A8R8G8B8, PackA8R8G8B8}, {D3DFMT_X8R8G8B8, PackX8R8G8B8}, {D3DFMT_R5G6B5, PackR5G6B5},
    {D3DFMT_X1R5G5B5, PackX1R5G5B5}, {D3DFMT_A1R5G5B5, PackA1R5G5B5}, {D3DFMT_A4R4G4B4, PackA4R4G4B4},
    {D3DFMT_L8, PackL8},             {D3DFMT_A8, PackA8},
};

// One packer for every format the device makes textures in, and none for
// another: pictures can be loaded into each texture format and no other.
constexpr bool PackersCoverTheTextureFormats() {
  std::size_t textureFormats = 0;
  for (const zek::d3d8::FormatCaps& caps : zek::d3d8::kFormatTable) {
    if (caps.uses & zek::d3d8::kFormatTexture) ++textureFormats;
  }
  for (const PixelPacker& p : kPackers) {
    if (!zek::d3d8::FormatHas(p.format, zek::d3d8::kFormatTexture)) return false;
  }
  return textureFormats == std::size(kPackers);
}
static_assert(PackersCoverTheTextureFormats());

static_assert(PackR5G6B5(0xFFFFFFFF) == 0xFFFF && PackA1R5G5B5(0x80FF0000) == 0xFC00);
static_assert(PackL8(0xFF404040) == 0x40 && PackA4R4G4B4(0x8877FF00) == 0x87F0);

}  // namespace

const PixelPacker* FindPixelPacker(D3DFORMAT format) {
  for (const PixelPacker& p : kPackers)
    if (p.format == format) return &p;
  return nullptr;
}

// The format must be in the format table, since the entry found is dereferenced directly.
uint32_t TexelBytes(const PixelPacker& packer) { return zek::d3d8::FindFormatCaps(packer.format)->bytesPerTexel; }

void PackRow(const PixelPacker& packer, const uint32_t* argb, uint32_t count, void* out) {
  if (packer.pack == PackA8R8G8B8) {  // the pixels' own layout
    std::memcpy(out, argb, size_t{count} * 4);
    return;
  }
  const uint32_t bytesPerTexel = TexelBytes(packer);
  auto* bytes = static_cast<unsigned char*>(out);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t texel = packer.pack(argb[i]);
    // Copies the low bytes of the word, so a 16-bit texel 0xF800 is stored as 00 F8. memcpy also
    // lets `out` have any alignment.
    std::memcpy(bytes + size_t{i} * bytesPerTexel, &texel, bytesPerTexel);  // little-endian
  }
}

}  // namespace zek
