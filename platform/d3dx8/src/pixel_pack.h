// 0xAARRGGBB pixels to the texel layouts of the texture formats; each
// texel's size comes from the device's format table.
#pragma once

#include <d3d8.h>

#include <cstdint>

namespace zek {

struct PixelPacker {
  D3DFORMAT format;
  uint32_t (*pack)(uint32_t argb);
};

// Null for a format that textures from files are not made in.
const PixelPacker* FindPixelPacker(D3DFORMAT format);

// Bytes one texel of the packer's format takes (from the format table).
uint32_t TexelBytes(const PixelPacker& packer);

// Writes `count` texels of `packer`'s format to `out` (little-endian).
void PackRow(const PixelPacker& packer, const uint32_t* argb, uint32_t count, void* out);

}  // namespace zek
