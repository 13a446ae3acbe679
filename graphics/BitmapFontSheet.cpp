// The character sheet of CBitmapFont: every printable character drawn once by
// GDI into a 32-bit bitmap, packed in rows, and turned into a white texture
// whose alpha is the character's coverage.
#include <cstdint>

#include <windows.h>

#include "graphics/BitmapFont.h"

namespace {

constexpr float kPointsPerInch = 72.0f;

DWORD SheetSize(DWORD points) {
  if (points > 40) return 1024;
  if (points > 20) return 512;
  return 256;
}

// The drawing objects of one rasterisation: the bitmap, the context and the
// font are deleted in that order when it ends, on every path.
struct Rasteriser {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HFONT font = nullptr;
  const DWORD* pixels = nullptr;  // 0x00RRGGBB, rows top-down
  ~Rasteriser() {
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    if (font) DeleteObject(font);
  }
};

// The 4-bit coverage GDI left in the blue byte of a pixel, as white with that
// alpha in A4R4G4B4; uncovered pixels are fully transparent black.
std::uint16_t MaskTexel(DWORD pixel) {
  const auto alpha = static_cast<std::uint16_t>((pixel >> 4) & 0xF);
  return alpha ? static_cast<std::uint16_t>((alpha << 12) | 0x0FFF) : 0;
}

}  // namespace

HRESULT CBitmapFont::CreateGlyphTexture() {
  textScale = 1.0f;
  textureWidth = textureHeight = SheetSize(fontHeight);
  D3DCAPS8 caps{};
  device->GetDeviceCaps(&caps);
  if (caps.MaxTextureWidth < textureWidth) {
    textScale = static_cast<float>(caps.MaxTextureWidth) / static_cast<float>(textureWidth);
    textureWidth = textureHeight = caps.MaxTextureWidth;
  }
  const HRESULT created = device->CreateTexture(textureWidth, textureHeight, 1, 0, D3DFMT_A4R4G4B4,
                                                D3DPOOL_MANAGED, &glyphTexture);
  if (FAILED(created)) {
    glyphTexture = nullptr;
    return created;
  }
  return RasteriseGlyphs();
}

HRESULT CBitmapFont::RasteriseGlyphs() {
  Rasteriser r;
  r.dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), static_cast<LONG>(textureWidth),
                    -static_cast<LONG>(textureHeight), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  r.bitmap = CreateDIBSection(r.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  r.pixels = static_cast<const DWORD*>(bits);
  if (!r.dc || !r.bitmap || !r.pixels) return E_FAIL;
  SetMapMode(r.dc, MM_TEXT);
  const int dotsPerInch = static_cast<int>(static_cast<float>(GetDeviceCaps(r.dc, LOGPIXELSY)) * textScale);
  const int pixelHeight = MulDiv(static_cast<int>(fontHeight), dotsPerInch, static_cast<int>(kPointsPerInch));
  r.font = CreateFontA(-pixelHeight, 0, 0, 0, (fontFlags & kFontBold) ? FW_BOLD : FW_NORMAL,
                       (fontFlags & kFontItalic) ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH,
                       fontName);
  if (!r.font) return E_FAIL;
  SelectObject(r.dc, r.bitmap);
  SelectObject(r.dc, r.font);
  SetTextColor(r.dc, RGB(255, 255, 255));
  SetBkColor(r.dc, RGB(0, 0, 0));
  SetTextAlign(r.dc, TA_TOP | TA_LEFT);

  const auto w = static_cast<float>(textureWidth);
  const auto h = static_cast<float>(textureHeight);
  LONG x = 0, y = 0;
  for (int c = kFirstGlyph; c < 127; ++c) {
    const char character[2] = {static_cast<char>(c), 0};
    SIZE size{};
    GetTextExtentPoint32A(r.dc, character, 1, &size);
    if (x + size.cx + 1 > static_cast<LONG>(textureWidth)) {
      x = 0;
      y += size.cy + 1;
    }
    ExtTextOutA(r.dc, x, y, ETO_OPAQUE, nullptr, character, 1, nullptr);
    float* rect = glyphCoords[c - kFirstGlyph];
    rect[0] = static_cast<float>(x) / w;
    rect[1] = static_cast<float>(y) / h;
    rect[2] = static_cast<float>(x + size.cx) / w;
    rect[3] = static_cast<float>(y + size.cy) / h;
    x += size.cx + 1;
  }

  D3DLOCKED_RECT locked{};
  const HRESULT lockedResult = glyphTexture->LockRect(0, &locked, nullptr, 0);
  if (FAILED(lockedResult)) return lockedResult;
  for (DWORD row = 0; row < textureHeight; ++row) {
    auto* texels = reinterpret_cast<std::uint16_t*>(static_cast<BYTE*>(locked.pBits) + row * locked.Pitch);
    for (DWORD column = 0; column < textureWidth; ++column)
      texels[column] = MaskTexel(r.pixels[row * textureWidth + column]);
  }
  glyphTexture->UnlockRect(0);
  return S_OK;
}
