// The device's questions about formats, answered from the one format table
// (<d3d8/format_table.h>).
#pragma once

#include <d3d8.h>
#include <d3d8/format_table.h>

namespace zek::d3d8 {

// The format's row when the device creates surfaces of it, else null.
constexpr const FormatCaps* FindFormat(D3DFORMAT format) {
  const FormatCaps* caps = FindFormatCaps(format);
  return caps && caps->uses != 0 ? caps : nullptr;
}

constexpr bool IsTextureFormat(D3DFORMAT format) { return FormatHas(format, kFormatTexture); }
constexpr bool IsRenderTargetFormat(D3DFORMAT format) { return FormatHas(format, kFormatRenderTarget); }
constexpr bool IsDepthFormat(D3DFORMAT format) { return FormatHas(format, kFormatDepthStencil); }
constexpr bool IsDisplayFormat(D3DFORMAT format) { return FormatHas(format, kFormatDisplay); }

// Bytes a level of this size takes in a locked rectangle.
constexpr UINT SurfaceBytes(D3DFORMAT format, UINT width, UINT height) {
  const FormatCaps* caps = FindFormat(format);
  return caps ? caps->bytesPerTexel * width * height : 0;
}

}  // namespace zek::d3d8
