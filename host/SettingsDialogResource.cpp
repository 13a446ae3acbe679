// The settings dialog's template, in the layout that DialogBoxParamA reads.
#include <string_view>
#include <vector>

#include "host/SettingsDialog.h"

namespace {

struct ItemSpec {
  WORD id;
  DWORD style;
  std::string_view text;
  short x, y, cx, cy;
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The order is the creation order and with it the tab order. No item carries WS_GROUP, so the
// three radio buttons belong to one group and checking one clears the others.
constexpr ItemSpec kItems[] = {
    {IDOK, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, "GO! GO! GO!", 90, 70, 50, 14},
    {IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, "NO! NO! NO!", 10, 70, 50, 14},
    {0xFFFF, kChild | BS_GROUPBOX, "c0nfig", 10, 10, 130, 55},
    {kIdResolution640, kChild | BS_AUTORADIOBUTTON, "640x480", 20, 23, 43, 10},
    {kIdResolution800, kChild | BS_AUTORADIOBUTTON, "800x600", 20, 35, 43, 10},
    {kIdResolution1024, kChild | BS_AUTORADIOBUTTON, "1024x768", 20, 47, 47, 10},
    {kIdWindowed, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, "Windowed", 82, 23, 50, 10},
    {kIdNoMusic, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, "n0 mus4k", 81, 47, 47, 10},
};

constexpr DWORD kDialogStyle = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// DS_SETFONT is what makes the system read the point size and font name that BuildTemplate writes.
static_assert(kDialogStyle == 0x80C800C0u);

// The template as a sequence of WORDs: records, then UTF-16 strings (the
// texts are ASCII), with every item record on a DWORD boundary.
class TemplateWriter {
 public:
  template <typename Record>
  void Put(const Record& record) {
    // Both records used here are 18 bytes, packed to 2, so each adds 9 words.
    static_assert(sizeof(Record) % 2 == 0);
    const auto* words = reinterpret_cast<const WORD*>(&record);
    words_.insert(words_.end(), words, words + sizeof(Record) / 2);
  }
  void Word(WORD w) { words_.push_back(w); }
  void String(std::string_view text) {
    for (char c : text) words_.push_back(static_cast<unsigned char>(c));
    words_.push_back(0);
  }
  // Counts from the start of the template. The header and its strings fill 40 words, so the first
  // item needs no padding; the group box ends at word 107, and a zero moves the first radio button
  // to 108.
  void AlignToDword() {
    if (words_.size() % 2) words_.push_back(0);
  }
  const std::vector<WORD>& Words() const { return words_; }

 private:
  std::vector<WORD> words_;
};

std::vector<WORD> BuildTemplate() {
  TemplateWriter out;
  out.Put(DLGTEMPLATE{kDialogStyle, 0, WORD(std::size(kItems)), 0, 0, 152, 90});
  out.Word(0);  // no menu
  out.Word(0);  // the standard dialog class
  out.String("Quelmara 2oo2");
  out.Word(8);  // point size
  out.String("MS Sans Serif");
  for (const ItemSpec& item : kItems) {
    out.AlignToDword();
    out.Put(DLGITEMTEMPLATE{item.style, 0, item.x, item.y, item.cx, item.cy, item.id});
    // 0xFFFF announces that the window class follows as a number and not as a name.
    out.Word(0xFFFF);
    out.Word(kDialogClassButton);
    out.String(item.text);
    out.Word(0);  // no creation data
  }
  return out.Words();
}

}  // namespace

const std::vector<WORD>& SettingsDialogTemplate() {
  // Built on the first call, so registration during static initialisation gets a finished template
  // whatever order the files are initialised in.
  static const std::vector<WORD> words = BuildTemplate();
  return words;
}
