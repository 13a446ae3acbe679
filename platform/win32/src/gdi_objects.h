// The objects behind GDI handles: bitmaps, fonts and memory device contexts,
// and the table that turns a handle back into its object. A handle is the
// object's address; only addresses in the table are accepted.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "gdi_font.h"
#include "win32/gdi.h"

namespace zek::gdi {

struct Object {
  enum class Kind { Bitmap, Font };
  explicit Object(Kind k, bool isStock = false) : kind(k), stock(isStock) {}
  virtual ~Object() = default;
  const Kind kind;
  const bool stock;  // never deleted
};

// 32-bit pixels, 0x00RRGGBB, rows top-down or bottom-up as the header said.
struct Bitmap final : Object {
  Bitmap(int w, int h, bool down, bool isStock = false)
      : Object(Kind::Bitmap, isStock), width(w), height(h), topDown(down),
        pixels(static_cast<std::size_t>(w) * h, 0) {}
  std::uint32_t* Pixel(int x, int y) {
    const int row = topDown ? y : height - 1 - y;
    return &pixels[static_cast<std::size_t>(row) * width + x];
  }
  const int width;
  const int height;
  const bool topDown;
  std::vector<std::uint32_t> pixels;
};

// A logical font, realised when created (or, for the stock font, when first
// drawn with).
struct LogicalFont final : Object {
  LogicalFont(FontDescription d, std::unique_ptr<Font> f, bool isStock = false)
      : Object(Kind::Font, isStock), description(std::move(d)), font(std::move(f)) {}
  Font* Realised() {
    if (!font) font = Font::Open(description);
    return font.get();
  }
  const FontDescription description;
  std::unique_ptr<Font> font;
};

struct DeviceContext {
  std::shared_ptr<Bitmap> bitmap;
  std::shared_ptr<LogicalFont> font;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF backColor = RGB(255, 255, 255);
  UINT align = TA_TOP | TA_LEFT;
  int mapMode = MM_TEXT;
};

// Every live GDI object and context. Calls lock `mutex` for their whole run.
struct Table {
  std::mutex mutex;
  std::unordered_map<const void*, std::shared_ptr<Object>> objects;
  std::unordered_map<const void*, std::unique_ptr<DeviceContext>> contexts;
  std::shared_ptr<Bitmap> stockBitmap;
  std::shared_ptr<LogicalFont> stockFont;

  template <class T>
  std::shared_ptr<T> Find(const void* handle, Object::Kind kind) {
    const auto it = objects.find(handle);
    if (it == objects.end() || it->second->kind != kind) return nullptr;
    return std::static_pointer_cast<T>(it->second);
  }
  DeviceContext* Context(HDC hdc) {
    const auto it = contexts.find(hdc);
    return it == contexts.end() ? nullptr : it->second.get();
  }
  template <class T>
  void* Add(std::shared_ptr<T> object) {
    void* handle = object.get();
    objects.emplace(handle, std::move(object));
    return handle;
  }
};

// The one table of the process; it is never destroyed, so that objects may be
// deleted during static destruction at exit.
Table& Objects();

}  // namespace zek::gdi
