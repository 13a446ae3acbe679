// The preview on the real show, in this process under the test display: a
// frame after a seek, forwards or back, is the capture tool's frame at that
// time; a scene or picture saved while the preview runs is used, and a
// broken one leaves the previous version on screen with the reason.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tools/common/PngFile.h"
#include "tools/preview/Preview.h"

namespace preview {
namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("preview_test_" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::vector<char> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The frame as the capture tool writes it.
std::vector<char> AsPng(const ZekPresentedFrame& frame, const fs::path& file) {
  tools::WritePngFromBgrx(file.string(), int(frame.width), int(frame.height), frame.pixels, int(frame.pitch));
  return ReadBytes(file);
}

void Press(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

class PreviewShow : public testing::Test {
 protected:
  void SetUp() override {
    // The host's globals hold one show per process; CTest runs each test in
    // a process of its own.
    static bool showRan = false;
    if (std::exchange(showRan, true)) GTEST_SKIP() << "one show per process: run the tests one at a time";
    ASSERT_EQ(chdir(ZEK_STAGE_DIR), 0);  // where the show finds its archive, music and dll/
    // A show that stops drawing fails the test instead of holding up the run.
    std::thread([] {
      std::this_thread::sleep_for(std::chrono::seconds(120));
      std::fputs("preview test: no end after 120 s\n", stderr);
      std::_Exit(1);
    }).detach();
  }
  // Runs the preview, handing every shown frame to `onFrame`.
  static int Run(const Options& options, std::function<void(const ShownFrame&)> onFrame) {
    Observer observer;
    observer.onFrame = std::move(onFrame);
    observer.wantsPixels = true;
    observer.statusLine = false;
    return RunPreview(options, observer);
  }
};

TEST_F(PreviewShow, AFrameAfterASeekIsTheCapturedFrame) {
  const fs::path dir = Scratch("seek");
  const std::string capture = "'" ZEK_STAGE_DIR "/capture' --at 140000 --out '" + (dir / "capture").string() +
                              "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(capture.c_str()), 0);
  const std::vector<char> captured = ReadBytes(dir / "capture" / "frame_008400.png");
  ASSERT_FALSE(captured.empty());

  // From 142 s: the frame after the jump at the start, then two seeks back.
  std::vector<std::pair<DWORD, std::vector<char>>> seen;
  Options options;
  options.atMs = 142000;
  const int exitCode = Run(options, [&](const ShownFrame& frame) {
    if (!frame.afterJump) return;
    seen.push_back({frame.timeMs, AsPng(frame.picture, dir / "preview.png")});
    if (frame.timeMs > 140000) Press(SDLK_LEFT);
    else Press(SDLK_ESCAPE);
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].first, 142000u);
  EXPECT_EQ(seen[2].first, 140000u);
  EXPECT_TRUE(seen[2].second == captured) << "the frame at 140 s after seeking back";
}

// A file of the data folder changed twice while the preview runs: first so
// that it cannot be used, then into a version that can.
struct Edit {
  const char* file;
  DWORD atMs;  // a time at which the file is on screen
  std::function<std::string(std::string)> broken, changed;
  const char* reason;  // the start of the message for the broken version
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

const Edit kEdits[] = {
    {"3d/land1.zt3", 48000, [](std::string t) { return Replaced(t, "horizon = #f08a5a", "horizon = #f08a"); },
     [](std::string t) { return Replaced(t, "horizon = #f08a5a", "horizon = #20f0a0"); },
     "3d/land1.zt3 not used, the previous version stays:\ne_land1: "},
    {"gfx/intro_text1.tga", 4500, [](std::string t) { return t.substr(0, 30); },
     [](std::string t) {
       for (std::size_t i = 18; i < t.size(); ++i) t[i] = char(255 - static_cast<unsigned char>(t[i]));
       return t;
     },
     "gfx/intro_text1.tga not used, the previous version stays:\nnot a picture the device can read"},
};

class DataFolderEdit : public PreviewShow, public testing::WithParamInterface<Edit> {};

TEST_P(DataFolderEdit, ASavedFileIsUsedAndABrokenOneKeepsThePrevious) {
  const Edit& edit = GetParam();
  const fs::path data = Scratch("data");
  fs::copy(ZEK_CONTENT_DATA, data, fs::copy_options::recursive);
  const fs::path file = data / edit.file;
  const std::vector<char> bytes = ReadBytes(file);
  const std::string original(bytes.begin(), bytes.end());
  const auto save = [&](const std::string& text) { std::ofstream(file, std::ios::binary) << text; };

  // Each step: a frame after a jump to the edit's time, then a change to wait for.
  enum Step { kFirst, kBroken, kBrokenShown, kFixed, kFixedShown, kDone } step = kFirst;
  std::vector<char> first, afterBroken, afterFixed;
  std::string brokenProblem, fixedProblem;
  Options options;
  options.atMs = edit.atMs;
  options.dataDir = data.string();
  const fs::path png = data.parent_path() / "frame.png";
  const int exitCode = Run(options, [&](const ShownFrame& frame) {
    switch (step) {
      case kFirst:
        if (!frame.afterJump) return;
        first = AsPng(frame.picture, png);
        save(edit.broken(original));
        step = kBroken;
        return;
      case kBroken:
      case kFixed:
        if ((step == kBroken) == frame.reloadProblem.empty()) return;  // not reloaded yet
        (step == kBroken ? brokenProblem : fixedProblem) = frame.reloadProblem;
        Press(SDLK_RIGHT), Press(SDLK_LEFT);  // a jump to the same time shows the file as now used
        step = Step(step + 1);
        return;
      case kBrokenShown:
      case kFixedShown:
        if (!frame.afterJump || frame.timeMs != edit.atMs) return;
        (step == kBrokenShown ? afterBroken : afterFixed) = AsPng(frame.picture, png);
        if (step == kBrokenShown) save(edit.changed(original));
        step = Step(step + 1);
        if (step == kDone) Press(SDLK_ESCAPE);
        return;
      case kDone:
        return;
    }
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(step, kDone);
  EXPECT_TRUE(afterBroken == first) << "the broken version left the previous one";
  EXPECT_FALSE(afterFixed == first) << "the changed version is used";
  EXPECT_EQ(brokenProblem.rfind(edit.reason, 0), 0u) << brokenProblem;
  EXPECT_TRUE(fixedProblem.empty()) << fixedProblem;
}

INSTANTIATE_TEST_SUITE_P(SceneAndPicture, DataFolderEdit, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<Edit>& info) { return info.index == 0 ? "Scene" : "Picture"; });

}  // namespace
}  // namespace preview
