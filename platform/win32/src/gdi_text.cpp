// Measuring and drawing text on a memory device context.
#include <algorithm>

#include "gdi_objects.h"

namespace zek::gdi {
namespace {

// Measures text by adding up glyph advances, and draws it in layers: an optional rectangle fill,
// the background of the text cells, then the glyphs blended by coverage. Bitmap::Pixel() checks no
// bounds, so each area is intersected with the bitmap or a clip inside it before a pixel is
// touched. Both entry points hold the table's mutex throughout, which also covers the glyph cache
// that GlyphFor() fills as it goes.
struct Box {
  int left, top, right, bottom;  // right and bottom exclusive
  // Boxes that do not overlap give right <= left or bottom <= top, which the drawing loops treat
  // as empty: columns 0..4 and 6..8 give left 6, right 4.
  Box Intersect(const Box& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
};

// A COLORREF (0x00BBGGRR) as a DIB pixel (0x00RRGGBB).
std::uint32_t PixelOf(COLORREF c) {
  // RGB(255, 0, 0) is 0x000000FF and becomes 0x00FF0000.
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

void Fill(Bitmap& bitmap, const Box& box, std::uint32_t pixel) {
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) *bitmap.Pixel(x, y) = pixel;
}

// Moves each channel of `dst` towards `src` by coverage / 255.
std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, unsigned coverage) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = (dst >> shift) & 0xFF;
    const int s = (src >> shift) & 0xFF;
    // The 127 rounds to nearest in the direction of the change, as division truncates towards
    // zero. From 200 to 100 at coverage 128 this is (-12800 - 127) / 255 = -50, giving 150;
    // coverage 255 gives exactly `s`.
    const int v = d + ((s - d) * static_cast<int>(coverage) + (s >= d ? 127 : -127)) / 255;
    out |= static_cast<std::uint32_t>(v) << shift;
  }
  return out;
}

void DrawGlyph(Bitmap& bitmap, const Box& clip, const Glyph& glyph, int penX, int baseline,
               std::uint32_t color) {
  const int x0 = penX + glyph.left;
  // y grows downwards while `top` counts up from the baseline: baseline 20 and top 12 start the
  // glyph at row 8.
  const int y0 = baseline - glyph.top;
  const Box area = Box{x0, y0, x0 + glyph.width, y0 + glyph.rows}.Intersect(clip);
  for (int y = area.top; y < area.bottom; ++y) {
    // Indexed from the unclipped origin, so a glyph cut off at the top or left still shows its
    // correct part.
    const std::uint8_t* row = &glyph.coverage[static_cast<std::size_t>(y - y0) * glyph.width];
    for (int x = area.left; x < area.right; ++x) {
      const unsigned coverage = row[x - x0];
      if (coverage == 0) continue;
      std::uint32_t* pixel = bitmap.Pixel(x, y);
      *pixel = Blend(*pixel, color, coverage);
    }
  }
}

int Advance(Font& font, LPCSTR text, int count) {
  int width = 0;
  for (int i = 0; i < count; ++i) width += font.GlyphFor(static_cast<unsigned char>(text[i])).advance;
  return width;
}

}  // namespace
}  // namespace zek::gdi

using namespace zek::gdi;

extern "C" BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  Table& table = Objects();
  std::lock_guard guard(table.mutex);
  DeviceContext* context = table.Context(hdc);
  if (!context || !size || count < 0 || (count > 0 && !text)) return FALSE;
  // For the stock font this may be the first use, which opens the face and can fail.
  Font* font = context->font->Realised();
  if (!font) return FALSE;
  size->cx = Advance(*font, text, count);
  size->cy = font->Height();
  return TRUE;
}

// The background mode is always opaque: the text cells are filled with the
// background colour before the glyphs are blended over them.
extern "C" BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                            UINT count, const INT* dx) {
  Table& table = Objects();
  std::lock_guard guard(table.mutex);
  DeviceContext* context = table.Context(hdc);
  if (!context || (count > 0 && !text)) return FALSE;
  Font* font = context->font->Realised();
  if (!font) return FALSE;
  Bitmap& bitmap = *context->bitmap;
  const Box whole{0, 0, bitmap.width, bitmap.height};
  const std::uint32_t back = PixelOf(context->backColor);
  Box clip = whole;
  if (rect) {
    const Box given{rect->left, rect->top, rect->right, rect->bottom};
    // This fill ignores ETO_CLIPPED and happens even when `count` is 0, so a call without text can
    // paint a plain rectangle.
    if (options & ETO_OPAQUE) Fill(bitmap, given.Intersect(whole), back);
    if (options & ETO_CLIPPED) clip = given.Intersect(whole);
  }
  const int n = static_cast<int>(count);
  int width = 0;
  // Widths from `dx` replace the glyph advances one for one; the pen below makes the same choice,
  // which keeps the glyphs aligned with the filled cells.
  for (int i = 0; i < n; ++i)
    width += dx ? dx[i] : font->GlyphFor(static_cast<unsigned char>(text[i])).advance;
  Fill(bitmap, Box{x, y, x + width, y + font->Height()}.Intersect(clip), back);
  const std::uint32_t color = PixelOf(context->textColor);
  const int baseline = y + font->Ascent();
  int pen = x;
  for (int i = 0; i < n; ++i) {
    const Glyph& glyph = font->GlyphFor(static_cast<unsigned char>(text[i]));
    DrawGlyph(bitmap, clip, glyph, pen, baseline, color);
    pen += dx ? dx[i] : glyph.advance;
  }
  return TRUE;
}
