// A dialog template read into plain values. The reader checks every length
// against the end of the data, so a damaged template fails instead of
// reading past it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "win32/dialog.h"

namespace zek::win32 {

// Rectangles in dialog units.
struct DialogUnitsRect {
  int x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogItem {
  DWORD style = 0;
  DWORD exStyle = 0;
  DialogUnitsRect rect;
  WORD id = 0;
  std::string className;  // predefined atoms become their names: "Button", "Static", ...
  std::string text;
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  DialogUnitsRect rect;
  std::string caption;
  int pointSize = 0;  // with DS_SETFONT
  std::string faceName;
  std::vector<DialogItem> items;
};

// `size` is the number of readable bytes at `data` (a resource's size); the
// texts, stored as UTF-16, are converted to UTF-8.
std::optional<DialogTemplate> ReadDialogTemplate(const void* data, std::size_t size);

}  // namespace zek::win32
