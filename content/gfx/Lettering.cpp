/*
 * Measures and draws single lines of text with FreeType. Measure and Draw both go through Layout,
 * so a measured width matches what is drawn. Layout sets the size on the shared face and loads
 * each glyph into the face's one glyph slot, where Draw shifts and renders it before the next
 * load. Though const, these methods change the face, so one Font must not be used from two threads
 * at once.
 */
#include "content/gfx/Lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gfx {

struct Font::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Handles() {
    // The face goes first, since closing the library would free it too. Either may be null after a
    // failed constructor.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

constexpr float kFixed = 64.0f;  // FreeType's 26.6 fixed point

// Walks the glyphs of a line, calling visit(glyph index, pen x in pixels).
template <typename Visit>
float Layout(FT_Face face, const std::string& text, float pixelSize, float tracking, Visit visit) {
  // At 72 dpi a point is a pixel, so pixelSize is the em size in pixels, cut to 1/64.
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixelSize * kFixed), 72, 72);
  float pen = 0.0f;
  FT_UInt previous = 0;
  // Each byte is one character code; unsigned keeps those above 127 from turning negative.
  for (unsigned char ch : text) {
    const FT_UInt glyph = FT_Get_Char_Index(face, ch);
    if (previous && glyph && FT_HAS_KERNING(face)) {
      FT_Vector kern{};
      FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNFITTED, &kern);
      pen += static_cast<float>(kern.x) / kFixed;
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING) != 0) continue;
    visit(glyph, pen);
    pen += static_cast<float>(face->glyph->advance.x) / kFixed + tracking;
    previous = glyph;
  }
  // Tracking follows each glyph, so the last one is taken off: three advances of 10 with tracking
  // 2 give 34.
  return text.empty() ? 0.0f : pen - tracking;
}

}  // namespace

Font::Font(const std::string& path) : handles_(std::make_unique<Handles>()) {
  if (FT_Init_FreeType(&handles_->library) != 0 ||
      FT_New_Face(handles_->library, path.c_str(), 0, &handles_->face) != 0)
    throw std::runtime_error("cannot open the font " + path);
}

// Defined here, where Handles is complete and unique_ptr can delete it.
Font::~Font() = default;

float Font::Measure(const std::string& text, float pixelSize, float tracking) const {
  return Layout(handles_->face, text, pixelSize, tracking, [](FT_UInt, float) {});
}

float Font::Ascent(float pixelSize) const {
  FT_Face face = handles_->face;
  return pixelSize * static_cast<float>(face->ascender) / static_cast<float>(face->units_per_EM);
}

void Font::Draw(Image& layer, const std::string& text, float x, float baseline, float pixelSize,
                Rgba colour, float tracking) const {
  FT_Face face = handles_->face;
  Layout(face, text, pixelSize, tracking, [&](FT_UInt, float pen) {
    // Place the outline at the exact sub-pixel pen position before rendering it.
    const float penX = x + pen;
    const float whole = std::floor(penX), wholeY = std::floor(baseline);
    // A pen at 10.25 draws at column 10 with the outline moved 16/64 right. The vertical shift is
    // negated because FreeType's y points up.
    FT_Outline_Translate(&face->glyph->outline, static_cast<FT_Pos>((penX - whole) * kFixed),
                         -static_cast<FT_Pos>((baseline - wholeY) * kFixed));
    // Leaves only this glyph out; Layout still advances past it.
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const int left = static_cast<int>(whole) + face->glyph->bitmap_left;
    const int top = static_cast<int>(wholeY) - face->glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row)
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
        if (px < 0 || py < 0 || px >= layer.width() || py >= layer.height()) continue;
        const float coverage = bitmap.buffer[row * bitmap.pitch + col] / 255.0f;
        Rgba& p = layer.at(px, py);
        // Coverage from overlapping glyphs adds up to full, never beyond.
        const float add = std::min(coverage * colour.a, 1.0f - p.a) / std::max(colour.a, 1e-6f);
        // With opaque colour, coverage 0.6 on alpha 0.7 adds just 0.3. Where the layer is already
        // opaque nothing is added, so text needs a layer with free alpha, to be composited
        // afterwards.
        p.r += colour.r * add, p.g += colour.g * add, p.b += colour.b * add, p.a += colour.a * add;
      }
  });
}

}  // namespace gfx
