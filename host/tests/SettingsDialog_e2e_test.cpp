// The settings dialog on screen, used with real X input from xdotool: keys
// and mouse clicks reach the dialog through SDL as they do for a user. Each
// dialog runs in a fresh child process, so that input that goes astray fails
// the test after a while instead of leaving it waiting.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "host/SettingsDialog.h"

namespace {

constexpr int kControls[] = {IDOK, IDCANCEL, kIdResolution640, kIdResolution800, kIdResolution1024, kIdWindowed,
                             kIdNoMusic};

// The child: this test program again, running only the helper test below.
// Radio buttons and check boxes are clicked on their box, push buttons in the
// middle; positions are relative to the dialog window.
void PrintCentres(HWND dialog) {
  RECT window{};
  GetWindowRect(dialog, &window);
  for (int id : kControls) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    const bool button = id == IDOK || id == IDCANCEL;
    std::printf("centre %d %ld %ld\n", id, long((button ? (r.left + r.right) / 2 : r.left + 5) - window.left),
                long((r.top + r.bottom) / 2 - window.top));
  }
  EndDialog(dialog, 2);
}

TEST(SettingsDialogChild, DISABLED_Run) {
  const char* mode = std::getenv("ZEK_DIALOG_CHILD");
  if (!mode) GTEST_SKIP();
  if (std::string(mode) == "layout") ZekSetDialogDriver(&PrintCentres);
  const bool confirmed = RunSettingsDialog();
  std::printf("answers %d %d %d %d\n", int(confirmed), g_screenWidth, int(g_windowed), int(g_musicEnabled));
  std::fflush(stdout);
}

// Runs the dialog in a child process while xdotool plays `input` into its
// window ("$w"); the child's output, or nothing when it did not end in time.
std::string RunDialog(const char* mode, const std::string& input) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    setenv("ZEK_DIALOG_CHILD", mode, 1);
    execl("/proc/self/exe", "host_tests", "--gtest_filter=SettingsDialogChild.DISABLED_Run",
          "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  const std::string script =
      "for i in $(seq 400); do w=$(xdotool search --onlyvisible --name '^Quelmara 2oo2$' | head -1);"
      " [ -n \"$w\" ] && break; sleep 0.05; done;"
      " [ -n \"$w\" ] && xdotool windowfocus $w sleep 0.3" + input + " >/dev/null 2>&1";
  if (!input.empty()) std::system(script.c_str());
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 600 && !(ended = waitpid(child, &status, WNOHANG) == child); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, std::size_t(n));
  close(fds[0]);
  return ended ? output : std::string();
}

// A display of the test's own, so that windows of tests running beside it
// can neither take its input nor cover its controls.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    const std::string start = std::string("unset ZEK_KEEP_DISPLAY; . ") + ZEK_SOURCE_DIR +
                              "/scripts/xvfb.sh && start_xvfb >/dev/null && echo $DISPLAY $XVFB_PID";
    if (std::FILE* shell = popen(start.c_str(), "r")) {
      char display[32] = {};
      if (std::fscanf(shell, "%31s %d", display, &pid_) == 2) display_ = display;
      pclose(shell);
    }
    if (const char* previous = std::getenv("DISPLAY")) previous_ = previous;
    if (!display_.empty()) setenv("DISPLAY", display_.c_str(), 1);
  }
  ~PrivateDisplay() {
    if (pid_ > 0) kill(pid_, SIGTERM);
    if (!previous_.empty()) setenv("DISPLAY", previous_.c_str(), 1);
  }
  bool Ok() const { return !display_.empty(); }

 private:
  std::string display_, previous_;
  int pid_ = 0;
};

TEST(SettingsDialogOnScreen, KeysAndClicksChooseTheSettings) {
  if (std::system("command -v xdotool Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs Xvfb and xdotool";
  const PrivateDisplay display;
  ASSERT_TRUE(display.Ok()) << "no display could be started";
  std::map<int, POINT> centre;
  std::istringstream layout(RunDialog("layout", ""));
  for (std::string word; layout >> word;) {
    int id = 0;
    POINT p{};
    if (word == "centre" && layout >> id >> p.x >> p.y) centre[id] = p;
  }
  ASSERT_EQ(centre.size(), std::size(kControls));
  const auto click = [&](int id) {
    return " mousemove --window $w " + std::to_string(centre[id].x) + " " + std::to_string(centre[id].y) +
           " click 1 sleep 0.2";
  };

  struct Case {
    const char* name;
    std::string input;
    bool confirmed;
    int width;
    bool windowed, music;
  } const cases[] = {
      {"Tab to Windowed, Space, Enter", " key Tab Tab space sleep 0.2 key Return", true, 640, true, true},
      {"Escape", " key Escape", false, 640, true, false},
      {"arrow keys choose a resolution", " key Tab Tab Up Up sleep 0.2 key Return", true, 800, false, true},
      {"mouse: 1024x768, n0 mus4k, GO!", click(kIdResolution1024) + click(kIdNoMusic) + click(IDOK), true, 1024,
       false, false},
      {"mouse: NO!", click(IDCANCEL), false, 640, true, false},
  };
  for (const Case& c : cases) {
    const std::string output = RunDialog("run", c.input);
    const auto at = output.find("answers ");
    ASSERT_NE(at, std::string::npos) << c.name << ": the dialog did not end";
    std::istringstream answers(output.substr(at + 8));
    int confirmed = -1, width = 0, windowed = -1, music = -1;
    answers >> confirmed >> width >> windowed >> music;
    EXPECT_EQ(confirmed, int(c.confirmed)) << c.name;
    EXPECT_EQ(width, c.width) << c.name;
    EXPECT_EQ(windowed, int(c.windowed)) << c.name;
    EXPECT_EQ(music, int(c.music)) << c.name;
  }
}

}  // namespace
