// Memory device contexts and the objects selected into them.
#include <climits>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "gdi_objects.h"

namespace zek::gdi {

// Creates memory device contexts, bitmaps and fonts, and keeps the drawing state that text output
// later reads. The table is built on first use with a 1x1 bitmap and a default font, which every
// new context starts with. A context shares ownership of what is selected into it, so deleting a
// selected object only removes its handle from the table. Calls that take a handle resolve it
// under the table's mutex and return their failure value when it is unknown.
Table& Objects() {
  // The language runs this initialiser once even when threads race for the first call; the table's
  // own mutex could not guard its creation.
  static Table* table = [] {
    auto* t = new Table;
    t->stockBitmap = std::make_shared<Bitmap>(1, 1, true, true);
    t->stockFont = std::make_shared<LogicalFont>(FontDescription{}, nullptr, true);
    t->Add(t->stockBitmap);
    t->Add(t->stockFont);
    return t;
  }();
  return *table;
}

namespace {

// At this density a 12 point font is MulDiv(12, 96, 72) = 16 pixels high.
constexpr int kDotsPerInch = 96;

// Scans every context, with the mutex held by the caller. `self` is left out so that selecting a
// bitmap again into its own context succeeds.
bool SelectedElsewhere(Table& table, const DeviceContext* self, const Bitmap* bitmap) {
  for (const auto& [handle, context] : table.contexts)
    if (context.get() != self && context->bitmap.get() == bitmap) return true;
  return false;
}

template <class T>
HGDIOBJ Swap(std::shared_ptr<T>& slot, std::shared_ptr<T> object) {
  // Taken before the assignment, which may release the last reference to the old object. The value
  // is the same address that Table::Add() gave out as its handle.
  HGDIOBJ previous = slot.get();
  slot = std::move(object);
  return previous;
}

}  // namespace
}  // namespace zek::gdi

using namespace zek::gdi;

extern "C" HDC CreateCompatibleDC(HDC hdc) {
  Table& table = Objects();
  std::lock_guard guard(table.mutex);
  // A null handle is accepted, and a given one is only checked: none of its state is copied to the
  // new context.
  if (hdc && !table.Context(hdc)) return nullptr;
  auto context = std::make_unique<DeviceContext>();
  context->bitmap = table.stockBitmap;
  context->font = table.stockFont;
  const auto handle = reinterpret_cast<HDC>(context.get());
  table.contexts.emplace(handle, std::move(context));
  return handle;
}

extern "C" BOOL DeleteDC(HDC hdc) {
  Table& table = Objects();
  std::lock_guard guard(table.mutex);
  // Erasing the context drops its references, so a bitmap or font already passed to DeleteObject()
  // is freed here if nothing else holds it.
  return table.contexts.erase(hdc) ? TRUE : FALSE;
}

extern "C" int GetDeviceCaps(HDC hdc, int index) {
  Table& table = Objects();
  std::lock_guard guard(table.mutex);
  if (!table.Context(hdc)) return 0;
  return index == LOGPIXELSX || index == LOGPIXELSY ? kDotsPerInch : 0;
}

// Logical units are pixels; other mapping modes are not offered.
extern "C" int SetMapMode(HDC hdc, int mode) {
  Table& table = Objects();
  std::lock_guard guard(table.mutex);
  DeviceContext* context = table.Context(hdc);
  if (!context || mode != MM_TEXT) return 0;
  const int previous = context->mapMode;
  context->mapMode = mode;
  return previous;
}

extern "C" HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits,
                                    HANDLE section, DWORD offset) {
  // Cleared first, so that every failure below leaves the caller with a null pointer.
  if (bits) *bits = nullptr;
  Table& table = Objects();
  std::lock_guard guard(table.mutex);
  if (hdc && !table.Context(hdc)) return nullptr;
  if (!info || usage != DIB_RGB_COLORS || section || offset) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // Longer headers pass because only the common leading fields are read. INT_MIN is refused as a
  // height because its magnitude does not fit the int that Bitmap stores.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biBitCount != 32 ||
      h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT_MIN)
    return nullptr;
  const long long rows = std::llabs(h.biHeight);
  // The product is computed in 64 bits and cannot overflow. A 16384 x 16384 bitmap has exactly
  // 2^28 pixels and is still accepted.
  if (h.biWidth * rows > (1LL << 28)) return nullptr;  // 1 GiB of pixels at most
  auto bitmap = std::make_shared<Bitmap>(h.biWidth, static_cast<int>(rows), h.biHeight < 0);
  // The pointer refers to the bitmap's own storage, so it lasts until the bitmap is both deleted
  // and no longer selected.
  if (bits) *bits = bitmap->pixels.data();
  return static_cast<HBITMAP>(table.Add(std::move(bitmap)));
}

extern "C" HFONT CreateFontA(int height, int width, int /*escapement*/, int /*orientation*/,
                             int weight, DWORD italic, DWORD /*underline*/, DWORD /*strikeOut*/,
                             DWORD /*charSet*/, DWORD /*outPrecision*/, DWORD /*clipPrecision*/,
                             DWORD quality, DWORD /*pitchAndFamily*/, LPCSTR face) {
  FontDescription description;
  description.height = height;
  // A negative width becomes 0, which selects the face's own proportions.
  description.width = std::max(0, width);
  description.weight = weight > 0 ? weight : FW_NORMAL;
  description.italic = italic != 0;
  description.antialiased = quality != NONANTIALIASED_QUALITY;
  description.face = face ? face : "";
  // Opened before the table is locked, so that the font search and file loading do not hold up
  // other GDI calls.
  auto font = Font::Open(description);
  if (!font) return nullptr;
  Table& table = Objects();
  std::lock_guard guard(table.mutex);
  return static_cast<HFONT>(
      table.Add(std::make_shared<LogicalFont>(std::move(description), std::move(font))));
}

extern "C" HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  Table& table = Objects();
  std::lock_guard guard(table.mutex);
  DeviceContext* context = table.Context(hdc);
  if (!context) return nullptr;
  if (auto bitmap = table.Find<Bitmap>(object, Object::Kind::Bitmap)) {
    // A bitmap may be selected into one context at a time. The stock bitmap is exempt because new
    // contexts share it, and fonts have no such limit.
    if (!bitmap->stock && SelectedElsewhere(table, context, bitmap.get())) return nullptr;
    return Swap(context->bitmap, std::move(bitmap));
  }
  if (auto font = table.Find<LogicalFont>(object, Object::Kind::Font))
    return Swap(context->font, std::move(font));
  return nullptr;
}

// Deleting a stock object reports success but leaves it in the table, since later contexts still
// need it.
extern "C" BOOL DeleteObject(HGDIOBJ object) {
  Table& table = Objects();
  std::lock_guard guard(table.mutex);
  const auto it = table.objects.find(object);
  if (it == table.objects.end()) return FALSE;
  if (!it->second->stock) table.objects.erase(it);  // selected objects live on in their context
  return TRUE;
}

extern "C" COLORREF SetTextColor(HDC hdc, COLORREF color) {
  Table& table = Objects();
  std::lock_guard guard(table.mutex);
  DeviceContext* context = table.Context(hdc);
  if (!context) return CLR_INVALID;
  // The colour is stored as given; ExtTextOutA() converts it to the pixel layout when it draws.
  return std::exchange(context->textColor, color);
}

extern "C" COLORREF SetBkColor(HDC hdc, COLORREF color) {
  Table& table = Objects();
  std::lock_guard guard(table.mutex);
  DeviceContext* context = table.Context(hdc);
  if (!context) return CLR_INVALID;
  return std::exchange(context->backColor, color);
}

// Text is placed by the top left of its first cell; other alignments are not
// offered.
extern "C" UINT SetTextAlign(HDC hdc, UINT align) {
  Table& table = Objects();
  std::lock_guard guard(table.mutex);
  DeviceContext* context = table.Context(hdc);
  if (!context || align != (TA_TOP | TA_LEFT)) return GDI_ERROR;
  return std::exchange(context->align, align);
}

// Rounds to nearest, with halves away from zero, by working on magnitudes and restoring the sign
// last. MulDiv(-7, 1, 2) has magnitude 7 and divisor 2, so (7 + 1) / 2 = 4 and the result is -4. A
// zero denominator or a result outside int gives -1.
extern "C" int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const long long product = static_cast<long long>(number) * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const unsigned long long magnitude = product < 0 ? -static_cast<unsigned long long>(product)
                                                   : static_cast<unsigned long long>(product);
  // Widened before llabs(), because the magnitude of INT_MIN does not fit an int.
  const unsigned long long divisor = std::llabs(static_cast<long long>(denominator));
  const unsigned long long rounded = (magnitude + divisor / 2) / divisor;
  // The negative side reaches one further, so that INT_MIN itself can be returned.
  if (rounded > static_cast<unsigned long long>(INT_MAX) + (negative ? 1 : 0)) return -1;
  return negative ? static_cast<int>(-static_cast<long long>(rounded)) : static_cast<int>(rounded);
}
