#include "formats.h"

#include <array>

namespace zek::d3d8 {
namespace {


// One row per supported format. The packed 16-bit and 32-bit Direct3D formats
// name channels from the most significant bit down; in little-endian memory
// that is OpenGL's BGRA order with the *_REV packed types.
constexpr std::array kFormats = {
    FormatInfo{D3DFMT_A8R8G8B8, 4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, false},
    // Formats without alpha are stored with it all the same (llvmpipe renders
    // 32-bit texels far faster than 24-bit ones); it reads as 1 through the
    // swizzle, whatever draws leave there (see GlSurface::alpha).
    FormatInfo{D3DFMT_X8R8G8B8, 4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}, false},
    FormatInfo{D3DFMT_R5G6B5, 2, GL_RGBA8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
               {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}, false},
    FormatInfo{D3DFMT_A1R5G5B5, 2, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV,
               {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, false},
    FormatInfo{D3DFMT_X1R5G5B5, 2, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV,
               {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}, false},
    FormatInfo{D3DFMT_A4R4G4B4, 2, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV,
               {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, false},
    FormatInfo{D3DFMT_L8, 1, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}, false},
    FormatInfo{D3DFMT_A8, 1, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}, false},
    FormatInfo{D3DFMT_D24S8, 4, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
               {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, true},
};

}  // namespace

const FormatInfo* FindFormat(D3DFORMAT format) {
  for (const FormatInfo& info : kFormats) {
    if (info.format == format) return &info;
  }
  return nullptr;
}

bool IsTextureFormat(D3DFORMAT format) {
  const FormatInfo* info = FindFormat(format);
  return info && !info->depth;
}

bool IsRenderTargetFormat(D3DFORMAT format) {
  return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5;
}

bool IsDepthFormat(D3DFORMAT format) { return format == D3DFMT_D24S8; }

bool HasAlpha(const FormatInfo& format) { return format.swizzle[3] == GL_ALPHA; }

bool IsDisplayFormat(D3DFORMAT format) { return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5; }

}  // namespace zek::d3d8
