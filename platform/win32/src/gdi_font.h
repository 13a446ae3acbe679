// A GDI logical font realised on FreeType: the face that fontconfig picks for
// the description, sized in pixels, with its cell metrics and a cache of
// rendered glyphs, one per 8-bit character code.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win32/types.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace zek::gdi {

struct FontDescription {
  int height = 0;  // < 0 em height, > 0 cell height, 0 default (pixels)
  int width = 0;   // average character width, 0 for the face's own
  int weight = 400;
  bool italic = false;
  bool antialiased = true;
  std::string face;
};

// A rendered character: its advance, and its coverage bitmap (0..255 per
// pixel, `pitch` == width) placed relative to the pen on the baseline.
struct Glyph {
  int advance = 0;
  int left = 0;  // from the pen to the bitmap's first column
  int top = 0;   // from the baseline up to the bitmap's first row
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;
};

class Font {
 public:
  // Finds and sizes the face; nothing when no face can be loaded.
  static std::unique_ptr<Font> Open(const FontDescription& description);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int Ascent() const { return ascent_; }
  int Height() const { return ascent_ + descent_; }
  bool Antialiased() const { return antialiased_; }
  const Glyph& GlyphFor(unsigned char code);

 private:
  Font(std::shared_ptr<FT_LibraryRec_> library, FT_FaceRec_* face, bool antialiased);
  bool SetSize(const FontDescription& description);
  Glyph Render(unsigned char code) const;

  std::shared_ptr<FT_LibraryRec_> library_;  // outlives the face
  FT_FaceRec_* face_;
  bool antialiased_;
  bool emboldened_ = false;  // bold asked for, face not bold
  bool slanted_ = false;     // italic asked for, face not italic
  int ascent_ = 0;
  int descent_ = 0;
  std::array<std::optional<Glyph>, 256> glyphs_;
};

}  // namespace zek::gdi
