/*
 * Checks how error messages are formatted, collected in the global list, and reported at the end
 * to debug.log and a message box. A hook replaces the box with a recorder, and each fixture test
 * works in its own directory because the log is opened by a relative path. Messages and their
 * context lines enter the list first; ReportErrors then writes out the whole list and leaves it in
 * place.
 */
#include "host/Errors.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

struct ShownBox {
  int count = 0;
  std::string text;
  std::string caption;
  // Differs from MB_OK, which is 0, so a box that was never recorded cannot pass for one of the
  // right type.
  UINT type = 0xFFFFFFFFu;
};
// Global because the hook is a plain function that gets no context pointer.
ShownBox g_box;

int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  ++g_box.count;
  g_box.text = text;
  g_box.caption = caption;
  g_box.type = type;
  return IDOK;
}

// Runs each test in a fresh working directory with no box on screen and an
// empty error list.
class ErrorReport : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // The process id and the test name keep tests that run at the same time out of each other's
    // directories.
    dir_ = std::filesystem::temp_directory_path() /
           ("zek_errors_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    g_errors.clear();
    g_box = {};
    ZekSetMessageBoxHook(RecordBox);
  }
  void TearDown() override {
    ZekSetMessageBoxHook(nullptr);
    g_errors.clear();
    // Leaves the directory before it is removed.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  // Read in binary so that line ends are compared byte for byte. A missing file reads as an empty
  // string.
  static std::string ReadLog() {
    std::ifstream in("debug.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

TEST(ZekException, FormatsCopiesAndCutsAtItsBuffer) {
  const CZEK_Exception e("error in %s::preinit", "t_intro");
  const CZEK_Exception copy = e;
  EXPECT_EQ(copy.GetMessage(), "error in t_intro::preinit");

  const std::string longText(5000, 'x');
  // 2047 characters are kept, which leaves one place for the terminator in a buffer of 2048.
  EXPECT_EQ(CZEK_Exception("%s", longText.c_str()).GetMessage(), std::string(2047, 'x'));
}

TEST_F(ErrorReport, LogErrorFormatsAndCutsAtItsBuffer) {
  const std::string longText(900, 'y');
  LogError("%d:%s", 42, "a");
  LogError("%s", longText.c_str());
  ASSERT_EQ(g_errors.size(), 2u);
  EXPECT_EQ(g_errors[0], "42:a");
  // The same cut at a smaller size: 511 characters and the terminator.
  EXPECT_EQ(g_errors[1], std::string(511, 'y'));
}

TEST_F(ErrorReport, FinishedMessageIsAddedAsItIs) {
  // The "%s" would be taken for a conversion if the text went through formatting again.
  const std::string finished = "unable to open: dll\\100%s.dll";
  LogErrorMessage(finished);
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_EQ(g_errors[0], finished);
}

TEST_F(ErrorReport, NothingToReportTouchesNothing) {
  ReportErrors();
  EXPECT_FALSE(std::filesystem::exists("debug.log"));
  EXPECT_EQ(g_box.count, 0);
}

TEST_F(ErrorReport, EachRunAppendsOneLinePerMessageAndShowsOneBox) {
  LogErrorMessage("unable to open: dll\\intro.dll");
  ReportErrors();
  EXPECT_EQ(ReadLog(), "unable to open: dll\\intro.dll\n");
  EXPECT_EQ(g_box.count, 1);
  EXPECT_EQ(g_box.caption, "errors");
  EXPECT_EQ(g_box.text, "unable to open: dll\\intro.dll\n");
  EXPECT_EQ(g_box.type, MB_OK);
  EXPECT_EQ(g_errors.size(), 1u);  // the list is kept

  // A second run of the program appends, never truncates.
  g_errors = {"first", "second"};
  // Replacing the list stands for a new run: the file grows by two lines, while the box shows the
  // current list only.
  ReportErrors();
  EXPECT_EQ(ReadLog(), "unable to open: dll\\intro.dll\nfirst\nsecond\n");
  EXPECT_EQ(g_box.count, 2);
  EXPECT_EQ(g_box.text, "first\nsecond\n");
}

TEST_F(ErrorReport, UnwritableLogIsSaidOnStderrAndStillShowsTheBox) {
  // The two cases fail at different points: a directory cannot be opened for writing, while
  // /dev/full opens but refuses the data. Both must be noticed.
  const struct {
    std::function<void()> spoil;
    const char* said;
  } cases[] = {
      {[] { std::filesystem::create_directory("debug.log"); }, "debug.log could not be written: Is a directory\n"},
      {[] { std::filesystem::create_symlink("/dev/full", "debug.log"); },
       "debug.log could not be written: No space left on device\n"},
  };
  for (const auto& c : cases) {
    // Clears what the previous case left; a symbolic link is removed itself, not its target.
    std::filesystem::remove_all("debug.log");
    c.spoil();
    g_errors = {"error initialising e_blob1"};
    g_box = {};
    // Limits the comparison to output written after this point.
    const std::size_t mark = ZekDebugOutputMark();
    ReportErrors();
    EXPECT_EQ(ZekDebugOutputSince(mark), c.said);
    EXPECT_EQ(g_box.count, 1);
    EXPECT_EQ(g_box.text, "error initialising e_blob1\n");
  }
}

TEST_F(ErrorReport, ContextLinesFollowTheNextMessage) {
  // Carriage returns and blank lines are dropped, so two context lines remain. They are placed
  // after the next message and used up by it, so "later" gets none.
  AddErrorContext("e_blob1: unable to load 3d\\etst2.zt3\r\n\n   \nzek_as.dat could not be opened");
  EXPECT_TRUE(g_errors.empty()) << "context waits for its message";
  LogErrorMessage("error initialising e_blob1");
  LogError("later");
  EXPECT_EQ(g_errors, (std::vector<std::string>{"error initialising e_blob1", "e_blob1: unable to load 3d\\etst2.zt3",
                                                 "zek_as.dat could not be opened", "later"}));
  g_errors.clear();
  std::string many;
  for (int i = 0; i < 20; ++i) many += std::string(600, char('a' + i)) + "\n";
  AddErrorContext(many);
  LogError("x");
  // Twenty lines are offered, but the message and eight context lines make nine entries. Each line
  // of 600 characters is also cut to 511.
  ASSERT_EQ(g_errors.size(), 9u) << "eight lines at most";
  EXPECT_EQ(g_errors[1], std::string(511, 'a'));
}

}  // namespace
