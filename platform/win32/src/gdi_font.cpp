#include "gdi_font.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

namespace zek::gdi {
namespace {

// GDI's default logical font height when a caller asks for 0.
constexpr int kDefaultEmPixels = 16;
// The weight from which GDI treats a font as bold.
constexpr int kBoldWeight = 600;

// FreeType's library handle is not thread safe; faces are opened under this
// lock. The library lives as long as the last face that uses it.
std::mutex& LibraryLock() {
  static auto* lock = new std::mutex;  // never destroyed: fonts may die at exit
  return *lock;
}

std::shared_ptr<FT_LibraryRec_> Library() {
  static auto* shared = new std::shared_ptr<FT_LibraryRec_>;
  if (!*shared) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    *shared = std::shared_ptr<FT_LibraryRec_>(library, FT_Done_FreeType);
  }
  return *shared;
}

struct FaceFile {
  std::string path;
  int index = 0;
};

// The file of the installed face that best matches the description.
std::optional<FaceFile> MatchFace(const FontDescription& d) {
  static const bool initialised = FcInit() == FcTrue;
  if (!initialised) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  if (!d.face.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(d.face.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(d.weight));
  FcPatternAddInteger(pattern, FC_SLANT, d.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<FaceFile> file;
  FcChar8* path = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file = FaceFile{reinterpret_cast<const char*>(path), 0};
    FcPatternGetInteger(match, FC_INDEX, 0, &file->index);
  }
  FcPatternDestroy(match);
  return file;
}

// Cell metrics in font units: the Windows ascent and descent when the face has
// them (they are what GDI measures cells with), else the face's own.
void CellUnits(FT_Face face, double& ascent, double& descent) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  } else {
    ascent = face->ascender;
    descent = -face->descender;
  }
}

// Pixel rows of a FreeType bitmap, top row first, whichever way it flows.
const std::uint8_t* Row(const FT_Bitmap& b, unsigned r) {
  const int pitch = b.pitch;
  return pitch >= 0 ? b.buffer + r * pitch : b.buffer + (b.rows - 1 - r) * -pitch;
}

}  // namespace

std::unique_ptr<Font> Font::Open(const FontDescription& description) {
  const auto file = MatchFace(description);
  if (!file) return nullptr;
  std::lock_guard guard(LibraryLock());
  auto library = Library();
  if (!library) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library.get(), file->path.c_str(), file->index, &face) != 0) return nullptr;
  std::unique_ptr<Font> font(new Font(std::move(library), face, description.antialiased));
  const bool wantsBold = description.weight >= kBoldWeight;
  font->emboldened_ = wantsBold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
  font->slanted_ = description.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
  if (!FT_IS_SCALABLE(face) || !font->SetSize(description)) return nullptr;
  return font;
}

Font::Font(std::shared_ptr<FT_LibraryRec_> library, FT_FaceRec_* face, bool antialiased)
    : library_(std::move(library)), face_(face), antialiased_(antialiased) {}

Font::~Font() {
  std::lock_guard guard(LibraryLock());
  FT_Done_Face(face_);
}

bool Font::SetSize(const FontDescription& d) {
  double ascentUnits = 0, descentUnits = 0;
  CellUnits(face_, ascentUnits, descentUnits);
  const double unitsPerEm = face_->units_per_EM;
  int em = kDefaultEmPixels;
  if (d.height < 0) em = -d.height;
  if (d.height > 0)
    em = std::max(1, static_cast<int>(std::lround(d.height * unitsPerEm / (ascentUnits + descentUnits))));
  int emX = em;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
  if (d.width > 0 && os2 && os2->xAvgCharWidth > 0)
    emX = std::max(1, static_cast<int>(std::lround(d.width * unitsPerEm / os2->xAvgCharWidth)));
  if (FT_Set_Pixel_Sizes(face_, emX, em) != 0) return false;
  // Both are rounded up so that hinted capitals and descenders fit the cell.
  ascent_ = static_cast<int>(std::ceil(ascentUnits * em / unitsPerEm - 1e-6));
  descent_ = static_cast<int>(std::ceil(descentUnits * em / unitsPerEm - 1e-6));
  return true;
}

const Glyph& Font::GlyphFor(unsigned char code) {
  auto& slot = glyphs_[code];
  if (!slot) slot = Render(code);
  return *slot;
}

// Character codes are read as Latin-1, which covers the printable ASCII range
// that the system draws.
Glyph Font::Render(unsigned char code) const {
  Glyph glyph;
  const FT_Int32 target = antialiased_ ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
  if (FT_Load_Char(face_, code, FT_LOAD_DEFAULT | target) != 0) return glyph;
  FT_GlyphSlot slot = face_->glyph;
  // A face without the asked-for style gets it synthesised, as GDI does.
  if (slanted_) FT_GlyphSlot_Oblique(slot);
  if (emboldened_) FT_GlyphSlot_Embolden(slot);
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, antialiased_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
    return glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
  const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  const int grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
  for (unsigned r = 0; r < bitmap.rows; ++r) {
    const std::uint8_t* row = Row(bitmap, r);
    for (unsigned c = 0; c < bitmap.width; ++c) {
      const int value = mono ? ((row[c >> 3] >> (7 - (c & 7))) & 1) * 255 : row[c] * 255 / grays;
      glyph.coverage[r * bitmap.width + c] = static_cast<std::uint8_t>(value);
    }
  }
  return glyph;
}

}  // namespace zek::gdi
