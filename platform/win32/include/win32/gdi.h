// Win32 layer: GDI-style text rasterisation into a 32-bit bitmap.
//
// A memory device context draws text with a font chosen through fontconfig and
// rasterised by FreeType into a 32-bit top-down DIB section whose pixels the
// caller reads directly (blue, green, red, unused byte per pixel). Only the
// calls that the system makes are here, with the Win32 meaning of each
// argument; 96 dots per inch, MM_TEXT mapping (one logical unit per pixel).
#pragma once

#include "win32/types.h"

// Bitmaps.
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: top-down rows
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

// Device capabilities and mapping modes.
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int MM_TEXT = 1;

// Font creation.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD NONANTIALIASED_QUALITY = 3;
constexpr DWORD ANTIALIASED_QUALITY = 4;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr DWORD FIXED_PITCH = 1;
constexpr DWORD VARIABLE_PITCH = 2;

// Text alignment and output options.
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}

// Device contexts. Only memory contexts exist: `hdc` must be null (a context
// compatible with the screen).
extern "C" HDC CreateCompatibleDC(HDC hdc);
extern "C" BOOL DeleteDC(HDC hdc);
extern "C" int GetDeviceCaps(HDC hdc, int index);
extern "C" int SetMapMode(HDC hdc, int mode);

// A DIB section: 32 bits per pixel, BI_RGB, one plane; its pixels stay valid
// until the bitmap is deleted (and deselected), start zeroed, and are written
// by text drawn on a context that has the bitmap selected.
extern "C" HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits,
                                    HANDLE section, DWORD offset);

// A font from its logical description. `height` < 0 is the character (em)
// height in pixels, > 0 the cell height, 0 a default size; `face` is matched
// through fontconfig ("Arial" finds a metric-compatible face), with the weight
// and italic style picking the face's real styles.
extern "C" HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                             DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                             DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                             DWORD pitchAndFamily, LPCSTR face);

// Selects a bitmap or a font; returns the object of that kind selected before
// (a stock object at first), null for an unknown handle. Deleting a selected
// object is safe: it lives on until it is deselected or the context deleted.
extern "C" HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
extern "C" BOOL DeleteObject(HGDIOBJ object);

extern "C" COLORREF SetTextColor(HDC hdc, COLORREF color);
extern "C" COLORREF SetBkColor(HDC hdc, COLORREF color);
extern "C" UINT SetTextAlign(HDC hdc, UINT align);

// The advance width of the string and the font's cell height, in pixels.
extern "C" BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size);

// Draws `count` characters with the top left of the first character cell at
// (x, y): the cells are filled with the background colour, the glyphs are
// blended over them in the text colour (grey coverage unless the font asked
// for NONANTIALIASED_QUALITY). With ETO_OPAQUE and a rectangle, the rectangle
// is filled first; with ETO_CLIPPED the glyphs are clipped to it. `dx` (the
// per-character advances) may be null.
extern "C" BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                            UINT count, const INT* dx);

// number * numerator / denominator with a 64-bit intermediate, rounded half
// away from zero; -1 when the denominator is 0 or the result overflows.
extern "C" int MulDiv(int number, int numerator, int denominator);
