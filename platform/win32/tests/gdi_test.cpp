/*
 * Checks the GDI subset by drawing text into a bitmap in memory and reading the pixels back.
 * Canvas ties a context, a bitmap and a font together; tests measure with Extent, paint with Draw,
 * then inspect single pixels, the bounding box of the ink or a count of pixel values. Expectations
 * are mostly relations between sizes and positions, so exact glyph shapes matter little. MulDiv,
 * object selection and refused bitmap formats are tested directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include <windows.h>

namespace {

// 41 * 96 / 72 is 54.67 and gives 55; -5 * 3 / -2 is 7.5 and gives 8. Division by zero and results
// beyond int give -1, while INT_MAX * INT_MAX / INT_MAX must succeed, so the product needs more
// than 32 bits.
TEST(MulDiv, RoundsHalfAwayFromZeroAndFlagsOverflow) {
  struct Case {
    int number, numerator, denominator, expected;
  };
  const Case cases[] = {
      {12, 96, 72, 16},  {21, 96, 72, 28},        {41, 96, 72, 55}, {3, 1, 2, 2},
      {-3, 1, 2, -2},    {-5, 3, -2, 8},          {5, -3, 2, -8},   {7, 1, 0, -1},
      {INT_MAX, 2, 1, -1}, {INT_MIN, 1, 1, INT_MIN}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}

// A memory context with a zeroed 32-bit DIB section selected, white text on
// black, and a font; everything is deleted again at the end.
class Canvas {
 public:
  // Takes over the font and deletes it in the destructor, so callers pass MakeFont directly and
  // must not share one font between canvases.
  Canvas(int width, int height, HFONT font, bool topDown = true)
      : width_(width), height_(height), font_(font) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // A negative height asks for a top-down bitmap, with the picture's top row first in memory.
    info.bmiHeader = {40, width, topDown ? -height : height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The pixels belong to the bitmap and may be read only until it is deleted.
    bits_ = static_cast<const DWORD*>(bits);
    SelectObject(dc_, bitmap_);
    SelectObject(dc_, font_);
    SetTextColor(dc_, RGB(255, 255, 255));
    SetBkColor(dc_, RGB(0, 0, 0));
  }
  ~Canvas() {
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    DeleteObject(font_);
  }
  HDC dc() const { return dc_; }
  // Pixel in memory order: row 0 is the first row of the buffer.
  DWORD At(int x, int row) const { return bits_[row * width_ + x]; }
  SIZE Extent(const std::string& s) const {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32A(dc_, s.c_str(), static_cast<int>(s.size()), &size));
    return size;
  }
  void Draw(int x, int y, const std::string& s) const {
    EXPECT_TRUE(ExtTextOutA(dc_, x, y, ETO_OPAQUE, nullptr, s.c_str(),
                            static_cast<UINT>(s.size()), nullptr));
  }
  // Bounding box of pixels that are not zero, in memory rows.
  RECT Ink() const {
    // Starts inside out, so a blank canvas returns left greater than right. Unlike a usual RECT,
    // right and bottom are the last inked pixel, not one past it.
    RECT box{width_, height_, -1, -1};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (At(x, y) != 0) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x);
          box.bottom = std::max<LONG>(box.bottom, y);
        }
    return box;
  }
  // Looks at the lowest byte only; with white text on black all three colours carry the same
  // coverage.
  int CountWhere(bool (*test)(BYTE blue)) const {
    int n = 0;
    for (int i = 0; i < width_ * height_; ++i) n += test(static_cast<BYTE>(bits_[i] & 0xFF));
    return n;
  }

 private:
  int width_, height_;
  HFONT font_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  const DWORD* bits_ = nullptr;
};

// The negative height requests the em size and not the cell height: 16 gives a cell 19 pixels high
// for Arial.
HFONT MakeFont(const char* face, int pixels, int weight, bool italic,
               DWORD quality = ANTIALIASED_QUALITY) {
  return CreateFontA(-pixels, 0, 0, 0, weight, italic, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, quality, VARIABLE_PITCH, face);
}

const char kSample[] = "The quick brown fox, 0123456789!";

TEST(Gdi, ContextReportsNinetySixDotsPerInchAndTextMapping) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  // Setters return the previous value, so these two lines check the defaults of a new context.
  EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_TEXT);
  EXPECT_EQ(SetTextAlign(dc, TA_TOP | TA_LEFT), TA_TOP | TA_LEFT);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
}

TEST(Gdi, ArialMeasuresLikeLiberationSansInEachStyle) {
  for (const int weight : {FW_NORMAL, FW_BOLD})
    for (const bool italic : {false, true}) {
      // The bitmaps stay blank here; a canvas is just a handy context with the font selected.
      Canvas arial(64, 64, MakeFont("Arial", 16, weight, italic));
      Canvas liberation(64, 64, MakeFont("Liberation Sans", 16, weight, italic));
      Canvas serif(64, 64, MakeFont("Liberation Serif", 16, weight, italic));
      const SIZE a = arial.Extent(kSample);
      EXPECT_EQ(a.cx, liberation.Extent(kSample).cx) << weight << italic;
      EXPECT_EQ(a.cy, liberation.Extent(kSample).cy);
      EXPECT_NE(a.cx, serif.Extent(kSample).cx);  // another family measures otherwise
    }
}

TEST(Gdi, BoldAndItalicAreDifferentFaces) {
  Canvas regular(300, 40, MakeFont("Arial", 16, FW_NORMAL, false));
  Canvas bold(300, 40, MakeFont("Arial", 16, FW_BOLD, false));
  Canvas italic(300, 40, MakeFont("Arial", 16, FW_NORMAL, true));
  EXPECT_GT(bold.Extent(kSample).cx, regular.Extent(kSample).cx);
  regular.Draw(0, 0, "l");
  italic.Draw(0, 0, "l");
  // An upright stem covers the same columns at top and bottom; a slanted one
  // leans right as it rises.
  const auto firstInkColumn = [](const Canvas& c, int row) {
    for (int x = 0; x < 300; ++x)
      if ((c.At(x, row) & 0xFF) > 128) return x;
    return -1;
  };
  const RECT r = regular.Ink();
  const RECT i = italic.Ink();
  // Rows one in from either end avoid the partly covered edge rows of the stem.
  EXPECT_EQ(firstInkColumn(regular, r.top + 1), firstInkColumn(regular, r.bottom - 1));
  EXPECT_GT(firstInkColumn(italic, i.top + 1), firstInkColumn(italic, i.bottom - 1));
}

TEST(Gdi, CellHeightIsTheFontsAndCharactersPlaceTopDown) {
  Canvas canvas(128, 64, MakeFont("Arial", 16, FW_BOLD, false));
  const SIZE size = canvas.Extent("W");
  EXPECT_EQ(size.cy, 19);  // 16-pixel em: ascent 15, descent 4
  EXPECT_GT(size.cx, 10);
  canvas.Draw(5, 7, "W");
  const RECT ink = canvas.Ink();
  EXPECT_GE(ink.left, 5);
  EXPECT_LE(ink.right, 5 + size.cx);  // one pixel of anti-aliased overhang
  EXPECT_GE(ink.top, 7);
  // Ink is inclusive, so the last row allowed is 7 + 19 - 1 = 25.
  EXPECT_LE(ink.bottom, 7 + size.cy - 1);
  EXPECT_LE(ink.top, 7 + 4);  // a capital reaches near the top of its cell
}

TEST(Gdi, BottomUpBitmapsStoreTheLastRowFirst) {
  Canvas canvas(64, 64, MakeFont("Arial", 16, FW_NORMAL, false), false);
  canvas.Draw(0, 0, "W");
  const RECT ink = canvas.Ink();
  // The text cell fills picture rows 0 to 18, which a 64-row bottom-up bitmap stores in rows 63
  // down to 45.
  EXPECT_GE(ink.top, 64 - 19);  // the top rows of the picture sit at the end of memory
}

TEST(Gdi, EveryPrintableCharacterInksOnlyItsCell) {
  Canvas canvas(96, 96, MakeFont("Arial", 16, FW_BOLD, false));
  // Starts after the space, which leaves no ink and would fail the check for a blank box.
  for (char c = 33; c < 127; ++c) {
    const std::string s(1, c);
    const SIZE size = canvas.Extent(s);
    const RECT all{0, 0, 96, 96};
    // An empty string with an opaque rectangle just paints the background, clearing the previous
    // character so that its ink can't widen the next box.
    ExtTextOutA(canvas.dc(), 0, 0, ETO_OPAQUE, &all, "", 0, nullptr);
    canvas.Draw(20, 20, s);
    const RECT ink = canvas.Ink();
    ASSERT_LE(ink.left, ink.right) << c;
    // One pixel of overhang either side is allowed, as GDI allows it.
    EXPECT_GE(ink.left, 20 - 1) << c;
    // The cell's last column is 20 + size.cx - 1, so this bound leaves the one extra pixel.
    EXPECT_LE(ink.right, 20 + size.cx) << c;
    EXPECT_GE(ink.top, 20) << c;
    EXPECT_LT(ink.bottom, 20 + size.cy) << c;
  }
}

TEST(Gdi, OpaqueTextFillsItsCellsWithTheBackground) {
  Canvas canvas(96, 40, MakeFont("Arial", 16, FW_NORMAL, false));
  SetBkColor(canvas.dc(), RGB(0, 0, 255));
  canvas.Draw(10, 5, "i i");
  const SIZE size = canvas.Extent("i i");
  // The byte order differs: RGB(0, 0, 255) has blue in its third byte, while a 32-bit DIB pixel
  // has it in the lowest.
  EXPECT_EQ(canvas.At(10, 5), 0x000000FFu);  // blue, as a DIB pixel
  EXPECT_EQ(canvas.At(10 + size.cx - 1, 5 + size.cy - 1), 0x000000FFu);
  // The cell's far edges are exclusive: the first pixel to the right, left and below must still be
  // black.
  EXPECT_EQ(canvas.At(10 + size.cx, 5), 0u);
  EXPECT_EQ(canvas.At(9, 5), 0u);
  EXPECT_EQ(canvas.At(10, 5 + size.cy), 0u);
}

TEST(Gdi, QualityChoosesGreyOrTwoLevelCoverage) {
  // Strictly between the extremes: only smoothed edges count, not full ink or plain background.
  const auto grey = [](BYTE b) { return b > 0 && b < 255; };
  Canvas smooth(200, 40, MakeFont("Arial", 16, FW_BOLD, false, ANTIALIASED_QUALITY));
  Canvas sharp(200, 40, MakeFont("Arial", 16, FW_BOLD, false, NONANTIALIASED_QUALITY));
  smooth.Draw(0, 0, "time: 12.34");
  sharp.Draw(0, 0, "time: 12.34");
  EXPECT_GT(smooth.CountWhere(grey), 20);
  EXPECT_EQ(sharp.CountWhere(grey), 0);
  EXPECT_GT(sharp.CountWhere([](BYTE b) { return b == 255; }), 20);
}

TEST(Gdi, SelectReturnsThePreviousObjectAndDeletedSelectionsStayUsable) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT first = MakeFont("Arial", 12, FW_NORMAL, false);
  HFONT second = MakeFont("Arial", 24, FW_NORMAL, false);
  ASSERT_NE(first, nullptr);
  const HGDIOBJ stock = SelectObject(dc, first);
  EXPECT_NE(stock, nullptr);
  EXPECT_EQ(SelectObject(dc, second), first);
  EXPECT_TRUE(DeleteObject(second));  // still selected: lives on in the context
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32A(dc, "x", 1, &size));
  // A cell taller than 24 pixels shows that the deleted 24-pixel font is still in use, not the
  // 12-pixel one.
  EXPECT_GT(size.cy, 24);
  // The handle itself died with the first delete, even though the context still uses the font.
  EXPECT_FALSE(DeleteObject(second));
  EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(dc)), nullptr);
  DeleteObject(first);
  DeleteDC(dc);
}

TEST(Gdi, RejectsBitmapsItDoesNotOffer) {
  struct Case {
    LONG width, height;
    WORD bits;
    DWORD compression;
  };
  // Each case departs in one respect from the 32-bit BI_RGB bitmaps with non-zero sides that
  // Canvas creates.
  const Case cases[] = {{0, 4, 32, BI_RGB}, {4, 0, 32, BI_RGB}, {4, 4, 24, BI_RGB}, {4, 4, 32, 3}};
  for (const Case& c : cases) {
    BITMAPINFO info{};
    info.bmiHeader = {40, c.width, c.height, 1, c.bits, c.compression, 0, 0, 0, 0, 0};
    // Starts out non-null, so the check below proves that a failing call clears the pointer.
    void* bits = &info;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
  }
}

}  // namespace
