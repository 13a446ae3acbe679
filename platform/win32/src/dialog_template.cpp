/*
 * Decodes a binary dialog template into a DialogTemplate by walking it once from front to back.
 * Reader holds the position and a failure flag that stays set, so ReadDialogTemplate can make many
 * reads in a row and test the flag at the end. The order of the reads is the layout of the format:
 * header, menu, class, caption, optional font, then the items.
 */
#include "dialog_template.h"

#include <cstring>

namespace zek::win32 {
namespace {

constexpr WORD kOrdinalMarker = 0xFFFF;

struct PredefinedClass {
  WORD atom;
  const char* name;
};
constexpr PredefinedClass kPredefinedClasses[] = {
    {kDialogClassButton, "Button"},       {kDialogClassEdit, "Edit"},
    {kDialogClassStatic, "Static"},       {kDialogClassListBox, "ListBox"},
    {kDialogClassScrollBar, "ScrollBar"}, {kDialogClassComboBox, "ComboBox"},
};

// at_ never exceeds size_, so size_ - at_ cannot wrap around, and comparing it with a length
// avoids an overflowing sum. After a failure, Record and everything built on it return nothing
// new.
class Reader {
 public:
  Reader(const void* data, std::size_t size) : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}

  bool Record(void* out, std::size_t bytes) {
    if (!ok_ || size_ - at_ < bytes) return ok_ = false;
    std::memcpy(out, data_ + at_, bytes);
    at_ += bytes;
    return true;
  }
  WORD Word() {
    // Stays 0 when the read fails, so callers get a defined value.
    WORD w = 0;
    Record(&w, sizeof w);
    return w;
  }
  // A zero-terminated UTF-16 string, as UTF-8.
  std::string String() {
    std::string out;
    // A missing terminator ends the loop through ok_; the partial text is returned, and the caller
    // learns of it from Ok.
    for (WORD c = Word(); ok_ && c != 0; c = Word()) AppendUtf8(out, c);
    return out;
  }
  // The "none, ordinal or string" field; ordinals are returned in *ordinal.
  std::string StringOrOrdinal(WORD* ordinal) {
    *ordinal = 0;
    if (!ok_ || size_ - at_ < 2) return ok_ = false, std::string();
    WORD first = 0;
    // Only peeks: the word may be the first character of a string, which String must read again.
    std::memcpy(&first, data_ + at_, 2);
    if (first == 0) return Word(), std::string();
    if (first == kOrdinalMarker) {
      Word();
      *ordinal = Word();
      return std::string();
    }
    return String();
  }
  void AlignTo(std::size_t boundary) {
    // Rounds up, counting from the start of the data: position 26 with boundary 4 becomes 28, and
    // 28 stays 28.
    const std::size_t aligned = (at_ + boundary - 1) / boundary * boundary;
    if (aligned > size_) {
      at_ = size_;  // nothing more can be read; a record that follows fails
      return;
    }
    at_ = aligned;
  }
  void Skip(std::size_t bytes) {
    if (size_ - at_ < bytes) ok_ = false;
    else at_ += bytes;
  }
  bool Ok() const { return ok_; }

 private:
  // Code points below 0x10000; surrogate pairs are not expected in dialog texts.
  static void AppendUtf8(std::string& out, WORD c) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      // For example, 0xE9 becomes the two bytes 0xC3 0xA9.
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

std::string ClassName(const std::string& name, WORD atom) {
  if (!name.empty() || atom == 0) return name;
  for (const auto& c : kPredefinedClasses)
    if (c.atom == atom) return c.name;
  // An unlisted atom becomes text such as "#200", which KindOf classes as Other.
  return "#" + std::to_string(atom);
}

DialogUnitsRect Rect(short x, short y, short cx, short cy) { return DialogUnitsRect{x, y, cx, cy}; }

}  // namespace

std::optional<DialogTemplate> ReadDialogTemplate(const void* data, std::size_t size) {
  if (!data) return std::nullopt;
  Reader in(data, size);
  DLGTEMPLATE header{};
  if (!in.Record(&header, sizeof header)) return std::nullopt;
  DialogTemplate result;
  result.style = header.style;
  result.exStyle = header.dwExtendedStyle;
  result.rect = Rect(header.x, header.y, header.cx, header.cy);
  WORD ordinal = 0;
  // The values are dropped, but both calls are needed to move past the fields.
  in.StringOrOrdinal(&ordinal);  // menu: dialogs here have none
  in.StringOrOrdinal(&ordinal);  // window class: always the dialog class
  result.caption = in.String();
  // The font fields are present only with this style; reading them without it would consume the
  // data of the first item.
  if (header.style & DS_SETFONT) {
    result.pointSize = in.Word();
    result.faceName = in.String();
  }
  for (WORD i = 0; i < header.cdit && in.Ok(); ++i) {
    // Each item header starts on a 4-byte boundary, while the strings before it can end on any
    // even offset.
    in.AlignTo(4);
    DLGITEMTEMPLATE item{};
    if (!in.Record(&item, sizeof item)) break;
    DialogItem out;
    out.style = item.style;
    out.exStyle = item.dwExtendedStyle;
    out.rect = Rect(item.x, item.y, item.cx, item.cy);
    out.id = item.id;
    WORD atom = 0;
    const std::string name = in.StringOrOrdinal(&atom);
    out.className = ClassName(name, atom);
    out.text = in.StringOrOrdinal(&ordinal);
    const WORD extraBytes = in.Word();
    // The creation data is passed over unread; a length beyond the end sets the failure flag.
    in.Skip(extraBytes);
    result.items.push_back(std::move(out));
  }
  // Catches a failure in any read above, so a partly read template is never returned.
  if (!in.Ok()) return std::nullopt;
  return result;
}

}  // namespace zek::win32
