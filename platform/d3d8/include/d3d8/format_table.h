// Beyond Direct3D: what each pixel format is, in one table that the device
// and the texture loader both read. Rows with no use are formats the device
// does not create but that picture files come in (R8G8B8, A8L8): the loader
// still needs to know whether they carry alpha.
#pragma once

#include <cstddef>

#include "d3d8/types.h"

namespace zek::d3d8 {

enum FormatUse : unsigned {
  kFormatTexture = 1u << 0,       // CreateTexture accepts it
  kFormatRenderTarget = 1u << 1,  // a colour target may have it
  kFormatDepthStencil = 1u << 2,  // a depth-stencil surface may have it
  kFormatDisplay = 1u << 3,       // an adapter (display) mode may have it
};

struct FormatCaps {
  D3DFORMAT format;
  UINT bytesPerTexel;  // in a locked rectangle
  bool alpha;          // an alpha channel Direct3D can read
  unsigned uses;       // FormatUse bits; 0: never created by the device
};

inline constexpr FormatCaps kFormatTable[] = {
    {D3DFMT_A8R8G8B8, 4, true, kFormatTexture | kFormatRenderTarget},
    {D3DFMT_X8R8G8B8, 4, false, kFormatTexture | kFormatRenderTarget | kFormatDisplay},
    {D3DFMT_R5G6B5, 2, false, kFormatTexture | kFormatRenderTarget | kFormatDisplay},
    {D3DFMT_A1R5G5B5, 2, true, kFormatTexture},
    {D3DFMT_X1R5G5B5, 2, false, kFormatTexture},
    {D3DFMT_A4R4G4B4, 2, true, kFormatTexture},
    {D3DFMT_L8, 1, false, kFormatTexture},
    {D3DFMT_A8, 1, true, kFormatTexture},
    {D3DFMT_D24S8, 4, false, kFormatDepthStencil},
    {D3DFMT_R8G8B8, 3, false, 0},
    {D3DFMT_A8L8, 2, true, 0},
};

inline constexpr std::size_t kFormatCount = sizeof kFormatTable / sizeof kFormatTable[0];

// The format's row, or null when the table does not know it.
constexpr const FormatCaps* FindFormatCaps(D3DFORMAT format) {
  for (const FormatCaps& caps : kFormatTable) {
    if (caps.format == format) return &caps;
  }
  return nullptr;
}

constexpr bool FormatHas(D3DFORMAT format, FormatUse use) {
  const FormatCaps* caps = FindFormatCaps(format);
  return caps && (caps->uses & use) != 0;
}

constexpr bool FormatHasAlpha(D3DFORMAT format) {
  const FormatCaps* caps = FindFormatCaps(format);
  return caps && caps->alpha;
}

// Every row names a different format.
constexpr bool FormatRowsAreUnique() {
  for (std::size_t i = 0; i < kFormatCount; ++i) {
    for (std::size_t j = i + 1; j < kFormatCount; ++j) {
      if (kFormatTable[i].format == kFormatTable[j].format) return false;
    }
  }
  return true;
}
static_assert(FormatRowsAreUnique());

}  // namespace zek::d3d8
