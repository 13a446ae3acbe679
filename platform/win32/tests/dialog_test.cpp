// Dialogs built from templates, driven by a test driver instead of a user:
// the template's records, the controls' states and the dialog keyboard.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// An in-memory dialog template, written record by record.
class TemplateBuilder {
 public:
  // DS_SETFONT is forced on because the point size and face name are always written; without the
  // flag a reader would take those words for the first item.
  TemplateBuilder(DWORD style, const char* caption, short cx, short cy) {
    Put(DLGTEMPLATE{style | DS_SETFONT, 0, 0, 0, 0, cx, cy});
    Word(0);  // menu: none
    Word(0);  // class: the dialog class
    String(caption);
    Word(8);  // point size
    String("MS Sans Serif");
  }
  TemplateBuilder& Item(WORD id, DWORD style, const char* text, short x, short y, short cx, short cy) {
    // Counted in 16-bit words, so an odd count means the next record would start off a 4-byte
    // boundary. The sample's header part has 9 + 1 + 1 + 7 + 1 + 14 = 33 words, so its first item
    // is preceded by one padding word.
    if (words_.size() % 2) Word(0);  // DWORD alignment
    Put(DLGITEMTEMPLATE{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id});
    // 0xFFFF announces that the class follows as a predefined number instead of a string.
    Word(0xFFFF);
    Word(kDialogClassButton);
    String(text);
    Word(0);  // no creation data
    // The item count lives in the header at the start of the buffer. The address is taken afresh
    // here because the pushes above may have moved the storage.
    ++reinterpret_cast<DLGTEMPLATE*>(words_.data())->cdit;
    return *this;
  }
  // Points into the builder's own buffer: it is valid only while the builder lives and no further
  // item is added.
  const DLGTEMPLATE* Template() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }
  std::size_t Bytes() const { return words_.size() * 2; }

 private:
  template <typename Record>
  void Put(const Record& r) {
    const auto* w = reinterpret_cast<const WORD*>(&r);
    words_.insert(words_.end(), w, w + sizeof r / 2);
  }
  void Word(WORD w) { words_.push_back(w); }
  // Widens each byte to one 16-bit unit and ends with a zero word. Going through unsigned char
  // keeps bytes above 127 from being sign-extended.
  void String(const char* s) {
    while (*s) words_.push_back(WORD(static_cast<unsigned char>(*s++)));
    words_.push_back(0);
  }
  std::vector<WORD> words_;
};

constexpr int kRadioA = 100, kRadioB = 101, kRadioC = 102, kCheck = 103, kGroup = 104;

// Item order matters to the keyboard tests: Tab and the arrows walk OK, Cancel, group, a, b, c,
// check in this order. Only OK, Cancel and check are tab stops, and no item starts a new WS_GROUP,
// so the arrows can run from the check box back to Cancel.
TemplateBuilder SampleTemplate() {
  TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU, "Sample", 120, 80);
  t.Item(IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 60, 60, 50, 14)
      .Item(IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 5, 60, 50, 14)
      .Item(kGroup, BS_GROUPBOX, "group", 5, 5, 110, 50)
      .Item(kRadioA, BS_AUTORADIOBUTTON, "a", 10, 15, 40, 10)
      .Item(kRadioB, BS_AUTORADIOBUTTON, "b", 10, 27, 40, 10)
      .Item(kRadioC, BS_AUTORADIOBUTTON, "c", 10, 39, 40, 10)
      .Item(kCheck, WS_TABSTOP | BS_AUTOCHECKBOX, "check", 60, 15, 50, 10);
  return t;
}

// What the sample dialog's procedure saw, and the steps a test runs on it.
struct Session {
  std::vector<int> commands;
  std::function<void(HWND)> steps;
};
// RunSteps and RecordingProc are plain callbacks with no argument for the session, so they reach
// it through this pointer. RunSample sets it before the dialog opens.
Session* g_session = nullptr;

INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  g_session->commands.push_back(id);
  // The offset of 10 tells an ending by button (11 for OK, 12 for Cancel) from one where a step
  // calls EndDialog itself, such as the 7 in the first test.
  if (id == IDOK || id == IDCANCEL) EndDialog(dialog, 10 + id);
  return TRUE;
}

void RunSteps(HWND dialog) { g_session->steps(dialog); }

// Blocks until something ends the dialog, so the steps must lead to EndDialog. The driver is
// installed just for this call and taken out again before the next test.
INT_PTR RunSample(Session& session) {
  g_session = &session;
  ZekSetDialogDriver(&RunSteps);
  const TemplateBuilder t = SampleTemplate();
  const INT_PTR result = DialogBoxIndirectParamA(nullptr, t.Template(), nullptr, &RecordingProc, 0);
  ZekSetDialogDriver(nullptr);
  return result;
}

// Feeds a key press through the dialog keyboard handling and demands that it was consumed there,
// not left for normal dispatch.
void Key(HWND dialog, WPARAM key) {
  MSG m{dialog, WM_KEYDOWN, key, 1, 0, POINT{}};
  EXPECT_TRUE(IsDialogMessageA(dialog, &m));
}

int FocusId() { return GetDlgCtrlID(GetFocus()); }

TEST(Dialog, ControlsComeFromTheTemplate) {
  Session s;
  s.steps = [](HWND dialog) {
    char text[64];
    GetWindowTextA(dialog, text, sizeof text);
    EXPECT_STREQ(text, "Sample");
    const HWND check = GetDlgItem(dialog, kCheck);
    ASSERT_NE(check, nullptr);
    GetWindowTextA(check, text, sizeof text);
    EXPECT_STREQ(text, "check");
    EXPECT_EQ(GetDlgCtrlID(check), kCheck);
    // The mask picks out the style bits the template asked for, so other bits the window may carry
    // don't matter.
    EXPECT_EQ(GetWindowLongA(check, GWL_STYLE) & (WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_TYPEMASK),
              LONG(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX));
    EXPECT_EQ(GetDlgItem(dialog, 999), nullptr);
    // Dialog units scale by the font: the OK button is 50 by 14 units.
    RECT ok{}, dialogRect{};
    GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
    GetClientRect(dialog, &dialogRect);
    // Compares proportions, not pixels, since the size of a dialog unit depends on the font: 50 of
    // 120 units is about 0.417 of the client width. The tolerance absorbs rounding to whole
    // pixels.
    EXPECT_NEAR(double(ok.right - ok.left) / double(dialogRect.right), 50.0 / 120.0, 0.02);
    EXPECT_NEAR(double(ok.bottom - ok.top) / double(dialogRect.bottom), 14.0 / 80.0, 0.02);
    EndDialog(dialog, 7);
  };
  EXPECT_EQ(RunSample(s), 7);
}

TEST(Dialog, ClicksFollowTheButtonKinds) {
  Session s;
  s.steps = [](HWND dialog) {
    SendMessageA(GetDlgItem(dialog, kCheck), BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), BST_CHECKED);
    SendMessageA(GetDlgItem(dialog, kCheck), BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), BST_UNCHECKED);
    // Sets the state directly, without a click, which is why kRadioA is missing from the expected
    // commands.
    CheckDlgButton(dialog, kRadioA, BST_CHECKED);
    SendMessageA(GetDlgItem(dialog, kRadioC), BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioA), BST_UNCHECKED) << "automatic radio buttons exclude each other";
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioC), BST_CHECKED);
    // EnableWindow returns whether the window was disabled before, so FALSE here means it had been
    // enabled.
    EXPECT_FALSE(EnableWindow(GetDlgItem(dialog, kRadioB), FALSE));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kRadioB)));
    SendMessageA(GetDlgItem(dialog, kRadioB), BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioB), BST_UNCHECKED) << "a disabled button takes no click";
    SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  };
  EXPECT_EQ(RunSample(s), 10 + IDOK);
  EXPECT_EQ(s.commands, (std::vector<int>{kCheck, kCheck, kRadioC, IDOK}));
}

TEST(Dialog, TabMovesBetweenTabStopsAndArrowsWithinTheGroup) {
  Session s;
  s.steps = [](HWND dialog) {
    EXPECT_EQ(FocusId(), IDOK) << "the first tab stop";
    Key(dialog, VK_TAB);
    EXPECT_EQ(FocusId(), IDCANCEL);
    Key(dialog, VK_TAB);
    EXPECT_EQ(FocusId(), kCheck);
    Key(dialog, VK_TAB);
    EXPECT_EQ(FocusId(), IDOK) << "wraps";
    // The key message has no room for modifiers, so Shift is set in SDL's keyboard state. It must
    // be cleared afterwards or later keys would count as shifted too.
    SDL_SetModState(KMOD_LSHIFT);
    Key(dialog, VK_TAB);
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(FocusId(), kCheck) << "Shift+Tab goes back";
    // Arrows step through every control that can take the focus, skipping
    // the group box and disabled ones, and check the radio buttons they reach.
    EnableWindow(GetDlgItem(dialog, kRadioA), FALSE);
    Key(dialog, VK_UP);
    EXPECT_EQ(FocusId(), kRadioC);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioC), BST_CHECKED);
    Key(dialog, VK_UP);
    EXPECT_EQ(FocusId(), kRadioB);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioC), BST_UNCHECKED);
    // Going up from b passes the disabled a and the group box and lands on Cancel; going down from
    // there passes both again and returns to b.
    Key(dialog, VK_UP);
    EXPECT_EQ(FocusId(), IDCANCEL);
    Key(dialog, VK_DOWN);
    EXPECT_EQ(FocusId(), kRadioB);
    EndDialog(dialog, 0);
  };
  RunSample(s);
  // Reaching a radio button by arrow counts as a click, so b reports twice. Cancel was focused but
  // not clicked and reports nothing.
  EXPECT_EQ(s.commands, (std::vector<int>{kRadioC, kRadioB, kRadioB}));
}

TEST(Dialog, SpaceEnterEscapeAndTheCloseBox) {
  // Each case has to finish with OK or Cancel, because RecordingProc closes the dialog on those
  // two alone. Focus starts on OK, so one Tab reaches Cancel and two reach the check box.
  struct Case {
    const char* name;
    std::function<void(HWND)> steps;
    std::vector<int> commands;
  } const cases[] = {
      {"Space clicks the focused control",
       [](HWND d) { Key(d, VK_TAB), Key(d, VK_TAB), Key(d, VK_SPACE), Key(d, VK_ESCAPE); },
       {kCheck, IDCANCEL}},
      {"Enter is the default button", [](HWND d) { Key(d, VK_TAB), Key(d, VK_TAB), Key(d, VK_RETURN); }, {IDOK}},
      {"Enter on a push button is that button", [](HWND d) { Key(d, VK_TAB), Key(d, VK_RETURN); }, {IDCANCEL}},
      {"Escape cancels", [](HWND d) { Key(d, VK_ESCAPE); }, {IDCANCEL}},
      {"the close box cancels", [](HWND d) { SendMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0); }, {IDCANCEL}},
  };
  for (const Case& c : cases) {
    Session s;
    s.steps = c.steps;
    RunSample(s);
    EXPECT_EQ(s.commands, c.commands) << c.name;
  }
}

TEST(Dialog, MissingOrDamagedTemplatesFail) {
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(4242), nullptr, &RecordingProc, 0), -1);
  const TemplateBuilder t = SampleTemplate();
  static std::vector<char> truncated;
  // The cuts fall in different records: 10 bytes end inside the fixed header, 40 end one character
  // into the font name, and dropping the last 4 removes the final item's text terminator and
  // creation data word.
  for (std::size_t bytes : {std::size_t(10), std::size_t(40), t.Bytes() - 4}) {
    truncated.assign(reinterpret_cast<const char*>(t.Template()), reinterpret_cast<const char*>(t.Template()) + bytes);
    ZekRegisterResource(nullptr, RT_DIALOG, MAKEINTRESOURCEA(4243), 0, truncated.data(), DWORD(bytes));
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(4243), nullptr, &RecordingProc, 0), -1) << bytes;
  }
}

}  // namespace
