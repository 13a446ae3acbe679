// The settings dialog from the program's resource 102, driven through its
// controls as a user would click them.
#include <gtest/gtest.h>

#include <functional>

#include "host/SettingsDialog.h"

namespace {

// Holds the steps of the dialog now running. RunSteps is handed over as a bare function pointer,
// which cannot carry a lambda's captures, so it finds them here.
std::function<void(HWND)> g_steps;
void RunSteps(HWND dialog) { g_steps(dialog); }

// SendMessageA returns only after the button has handled the click, so the next step or check
// already sees its effect.
void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

struct Answers {
  bool confirmed;
  int width;
  bool windowed;
  bool music;
};

// Runs the dialog once with the given steps and collects the outcome. The globals start at
// windowed and no music, the opposite of what confirming the untouched dialog gives (full screen,
// music on), so a test can tell written answers from globals left alone. The steps must also end
// the dialog, by IDOK, IDCANCEL or EndDialog.
Answers RunDialog(std::function<void(HWND)> steps) {
  g_screenWidth = 640;
  g_windowed = true;
  g_musicEnabled = false;
  g_steps = std::move(steps);
  ZekSetDialogDriver(&RunSteps);
  // Kept in a local because the globals may only be read once the dialog has returned.
  const bool confirmed = RunSettingsDialog();
  ZekSetDialogDriver(nullptr);
  return {confirmed, g_screenWidth, g_windowed, g_musicEnabled};
}

// In each case the clicks run in order and the last one closes the dialog. The cancelled case
// clicks 800 and no music first, yet expects 640, windowed and no music, which are exactly
// RunDialog's starting values: cancelling writes nothing back.
TEST(SettingsDialog, AnswersFollowTheChoices) {
  struct Case {
    const char* name;
    std::vector<int> clicks;
    Answers expected;
  } const cases[] = {
      {"confirming at once", {IDOK}, {true, 640, false, true}},
      {"windowed", {kIdWindowed, IDOK}, {true, 640, true, true}},
      {"1024 then windowed: the 1024 is ignored", {kIdResolution1024, kIdWindowed, IDOK}, {true, 640, true, true}},
      {"800 full screen", {kIdResolution800, IDOK}, {true, 800, false, true}},
      {"1024 full screen", {kIdResolution1024, IDOK}, {true, 1024, false, true}},
      {"windowed twice is full screen again", {kIdResolution1024, kIdWindowed, kIdWindowed, IDOK},
       {true, 1024, false, true}},
      {"no music", {kIdNoMusic, IDOK}, {true, 640, false, false}},
      {"cancelled", {kIdResolution800, kIdNoMusic, IDCANCEL}, {false, 640, true, false}},
  };
  for (const Case& c : cases) {
    // Capturing the case by reference is fine, as the steps run only inside this RunDialog call.
    const Answers a = RunDialog([&](HWND dialog) {
      for (int id : c.clicks) Click(dialog, id);
    });
    EXPECT_EQ(a.confirmed, c.expected.confirmed) << c.name;
    EXPECT_EQ(a.width, c.expected.width) << c.name;
    EXPECT_EQ(a.windowed, c.expected.windowed) << c.name;
    EXPECT_EQ(a.music, c.expected.music) << c.name;
  }
}

// The checks run while the dialog is open, since its controls exist only then. Windowed is clicked
// twice to show that the greying is undone as well as done.
TEST(SettingsDialog, StartsAt640WithEverythingEnabledAndGreysResolutionsWhenWindowed) {
  RunDialog([](HWND dialog) {
    EXPECT_EQ(IsDlgButtonChecked(dialog, kIdResolution640), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kIdWindowed), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kIdNoMusic), BST_UNCHECKED);
    const int resolutions[] = {kIdResolution640, kIdResolution800, kIdResolution1024};
    for (int id : resolutions) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
    Click(dialog, kIdWindowed);
    for (int id : resolutions) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
    // BM_CLICK on a disabled button does nothing, so 800 must stay unchecked even though the
    // message was sent.
    Click(dialog, kIdResolution800);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kIdResolution800), BST_UNCHECKED) << "greyed out, it takes no click";
    Click(dialog, kIdWindowed);
    for (int id : resolutions) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
    // Closes the dialog without pressing a button. 2 is the value of IDCANCEL, and this test does
    // not look at the answers.
    EndDialog(dialog, 2);
  });
}

// Compares the live controls, not the template data, with a table of text, button type, tab stop
// and rectangle. Rectangles are in dialog units, so the test does not depend on the pixel size of
// the dialog font.
TEST(SettingsDialog, TemplateHasTheControlsTextsAndLayout) {
  RunDialog([](HWND dialog) {
    char text[64];
    GetWindowTextA(dialog, text, sizeof text);
    EXPECT_STREQ(text, "Quelmara 2oo2");
    struct Control {
      int id;
      const char* text;
      DWORD type;
      bool tabStop;
      int x, y, cx, cy;
    } const controls[] = {
        {IDOK, "GO! GO! GO!", BS_DEFPUSHBUTTON, true, 90, 70, 50, 14},
        {IDCANCEL, "NO! NO! NO!", BS_PUSHBUTTON, true, 10, 70, 50, 14},
        {-1, "c0nfig", BS_GROUPBOX, false, 10, 10, 130, 55},
        {kIdResolution640, "640x480", BS_AUTORADIOBUTTON, false, 20, 23, 43, 10},
        {kIdResolution800, "800x600", BS_AUTORADIOBUTTON, false, 20, 35, 43, 10},
        {kIdResolution1024, "1024x768", BS_AUTORADIOBUTTON, false, 20, 47, 47, 10},
        {kIdWindowed, "Windowed", BS_AUTOCHECKBOX, true, 82, 23, 50, 10},
        {kIdNoMusic, "n0 mus4k", BS_AUTOCHECKBOX, true, 81, 47, 47, 10},
    };
    RECT client{};
    GetClientRect(dialog, &client);
    RECT origin{};
    GetWindowRect(dialog, &origin);
    for (const Control& c : controls) {
      const HWND control = GetDlgItem(dialog, c.id);
      ASSERT_NE(control, nullptr) << c.text;
      GetWindowTextA(control, text, sizeof text);
      EXPECT_STREQ(text, c.text);
      // The button type sits in the low bits of the style and is compared through BS_TYPEMASK; the
      // tab stop and the visible bit are separate flags in the same value.
      const DWORD style = DWORD(GetWindowLongA(control, GWL_STYLE));
      EXPECT_EQ(style & BS_TYPEMASK, c.type) << c.text;
      EXPECT_EQ((style & WS_TABSTOP) != 0, c.tabStop) << c.text;
      // One comparison checks two things: the control is visible and does not start a group.
      EXPECT_EQ(style & (WS_VISIBLE | WS_GROUP), DWORD(WS_VISIBLE)) << c.text;
      // Positions in dialog units of a 152 by 90 dialog.
      RECT r{};
      GetWindowRect(control, &r);
      // Scales pixels back to dialog units. With a client 304 pixels wide, a left edge at 180
      // gives 180 * 152 / 304 = 90, the x of the GO button. The tolerance of one unit absorbs the
      // rounding to whole pixels. Offsets are measured from the window's corner but scaled by the
      // client's size, so the two must nearly coincide.
      EXPECT_NEAR(double(r.left - origin.left) * 152 / client.right, c.x, 1.0) << c.text;
      EXPECT_NEAR(double(r.top - origin.top) * 90 / client.bottom, c.y, 1.0) << c.text;
      EXPECT_NEAR(double(r.right - r.left) * 152 / client.right, c.cx, 1.0) << c.text;
      EXPECT_NEAR(double(r.bottom - r.top) * 90 / client.bottom, c.cy, 1.0) << c.text;
    }
    EndDialog(dialog, 2);
  });
}

}  // namespace

// The dialog layer's own measure of the labels in the dialog font.
#include "platform/win32/src/dialog_view.h"

namespace {

// Works on the template alone, without opening the dialog: the words are parsed into a layout, and
// each label's measured width is held against the width of its control.
TEST(SettingsDialog, EveryLabelFitsItsControl) {
  const auto& words = SettingsDialogTemplate();
  // The reader takes a size in bytes, while the template is counted in 16-bit words.
  const auto layout = zek::win32::ReadDialogTemplate(words.data(), words.size() * sizeof(WORD));
  ASSERT_TRUE(layout);
  ASSERT_EQ(layout->items.size(), 8u);
  const zek::win32::DialogView view(*layout);
  for (const auto& item : layout->items) {
    // The item's rectangle is in dialog units and the label's extent in pixels, so the rectangle
    // is converted before the two are compared.
    const RECT r = view.BaseUnits().ToPixels(item.rect);
    EXPECT_LE(zek::win32::LabelExtent(view, zek::win32::KindOf(item), item.text), float(r.right - r.left))
        << item.text;
  }
}

}  // namespace
