// The main loop with a made-up clock, message source and device: frames only
// on idle passes, at the time taken at their own pass; the frame in which the
// timeline ends is still presented; D flips the time/fps line; Escape and
// closing the window end the loop; no sound call with music off.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "graphics/BitmapFont.h"
#include "graphics/D3DHandler.h"
#include "graphics/tests/FakeDirect3D.h"
#include "graphics/tests/GlDevice.h"
#include "host/DemoManager.h"
#include "host/MainLoop.h"
#include "host/tests/TimelineFakes.h"
#include "music/tests/FakeSoundLibrary.h"
#include "sdk/StateManager.h"
#include "win32/message_source.h"

namespace {

constexpr DWORD kStartTime = 1000;
constexpr DWORD kFrameMs = 40;  // a Present takes this long on the made-up clock
constexpr DWORD kPassMs = 1;    // and each look for input this long

DWORD g_now = kStartTime;
DWORD FakeClock() { return g_now; }

// The input of each pass that asks for it: a message, or none (an idle pass).
// When the script runs out, no more input arrives.
struct Step {
  bool hasMessage;
  UINT message;
  WPARAM wParam;
};
constexpr Step kIdle{false, 0, 0};
constexpr Step Key(WPARAM key) { return Step{true, WM_KEYDOWN, key}; }
constexpr Step kClose{true, WM_CLOSE, 0};

std::deque<Step> g_script;
HWND g_window = nullptr;

BOOL ScriptedInput(MSG* message) {
  g_now += kPassMs;
  if (g_script.empty()) return FALSE;
  const Step step = g_script.front();
  g_script.pop_front();
  if (!step.hasMessage) return FALSE;
  *message = MSG{g_window, step.message, step.wParam, 1, g_now, POINT{}};
  return TRUE;
}

class TimedDevice final : public StubDevice {
 public:
  int presents = 0;
  int scenes = 0;
  HRESULT BeginScene() override {
    ++scenes;
    return D3D_OK;
  }
  HRESULT EndScene() override { return D3D_OK; }
  HRESULT Present(const RECT*, const RECT*, HWND, const RGNDATA*) override {
    ++presents;
    g_now += kFrameMs;
    return D3D_OK;
  }
};

class MainLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    static const bool registered = [] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = DemoWindowProc;
      windowClass.lpszClassName = "Main Loop Test";
      return RegisterClassA(&windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
    if (IsWindow(g_window)) DestroyWindow(g_window);
    log_.clear();
    manager_ = std::make_unique<CDemoManager>();
    device_.presents = device_.scenes = 0;
    g_window = CreateWindowExA(0, "Main Loop Test", "test", 0, 0, 0, 64, 64, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(g_window, nullptr);
    g_now = kStartTime;
    g_script.clear();
    g_showDebugText = false;
    fake_sound::Reset();
    ZekSetClockSource(FakeClock);
    ZekSetMessageSource(ScriptedInput);
    handler_.device = &device_;
    font_ = std::make_unique<CBitmapFont>("Arial", 12, kFontBold, nullptr, &device_);
  }
  void TearDown() override {
    ZekSetMessageSource(nullptr);
    ZekSetClockSource(nullptr);
    font_.reset();
    handler_.device = nullptr;
    if (IsWindow(g_window)) DestroyWindow(g_window);
    MSG left;
    while (PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // A transition over [start, end] that logs its updates with their times.
  void AddTransition(DWORD start, DWORD end) {
    manager_->AddTransition(std::make_unique<FakeTransition>(log_, "t", "t_test", start, end));
    manager_->FinalizeTransition();
  }
  void Run(std::initializer_list<Step> script, bool musicEnabled = false) {
    g_script.assign(script);
    RunMainLoop(kStartTime, MainLoopServices{manager_.get(), &handler_, font_.get(), musicEnabled});
  }
  std::vector<std::string> Updates() const {
    std::vector<std::string> updates;
    for (const auto& entry : log_) {
      if (entry.rfind("update", 0) == 0) updates.push_back(entry);
    }
    return updates;
  }

  EventLog log_;
  std::unique_ptr<CDemoManager> manager_;
  TimedDevice device_;
  CD3DHandler handler_;
  std::unique_ptr<CBitmapFont> font_;
};

TEST_F(MainLoopTest, FramesAreDrawnOnlyOnIdlePassesWithTheirOwnTime) {
  AddTransition(0, 100000);
  Run({Key('X'), kIdle, Key('X'), Key('X'), kIdle, Key(VK_ESCAPE)});
  EXPECT_EQ(device_.presents, 2);
  // Pass tops at 0, 1 (drawn), 42, 43, 44 (drawn), 85 (Escape), then the quit.
  EXPECT_EQ(Updates(), (std::vector<std::string>{"update t 1", "update t 44"}));
}

TEST_F(MainLoopTest, TheFrameInWhichTheTimelineEndsIsStillPresented) {
  AddTransition(0, 50);
  Run({});
  // Frames at 0, 41 and 82; at 82 the span is over, the manager says so, and
  // that frame is presented before the loop ends.
  EXPECT_EQ(device_.presents, 3);
  EXPECT_EQ(Updates(), (std::vector<std::string>{"update t 0", "update t 41"}));
  EXPECT_EQ(manager_->Finished().size(), 1u);
}

TEST_F(MainLoopTest, DTwiceShowsThenHidesTheDebugText) {
  AddTransition(0, 100000);
  Run({Key('D'), kIdle, kIdle, Key('D'), kIdle, Key(VK_ESCAPE)});
  EXPECT_EQ(device_.presents, 3);
  EXPECT_EQ(device_.scenes, 2) << "the time/fps line is drawn in its own scene, twice";
  EXPECT_FALSE(g_showDebugText);
}

float TwelveAndAHalf() { return 12.5f; }

// On a real device: the frame's picture equals the three expected lines drawn
// by the font directly; the fps is the device manager's count, or the rate a
// tool's hook gives. A fresh device for each: before its first frame it adds
// no present latency to the time.
TEST_F(MainLoopTest, DebugTextShowsSecondsFpsAndDeviceOnThreeLines) {
  for (const FrameRateHook hook : {FrameRateHook{nullptr}, &TwelveAndAHalf}) {
    GlDevice gl(320, 240);
    ASSERT_NE(gl.device, nullptr);
    CZt3_StateManager states(gl.device);
    CBitmapFont font("Arial", 12, kFontBold, &states, gl.device);
    SetUp();
    std::strcpy(handler_.deviceText, "HAL (hw vp): test");
    handler_.device = gl.device;
    AddTransition(100000, 200000);  // pending all along: nothing else draws
    const auto clear = [&] { gl.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0); };
    clear();
    g_now = kStartTime + 12339;  // the drawn pass starts 1 ms later, at 12.34 s
    g_script.assign({Key('D'), kIdle, Key(VK_ESCAPE)});
    g_frameRateHook = hook;
    RunMainLoop(kStartTime, MainLoopServices{manager_.get(), &handler_, &font, false});
    g_frameRateHook = nullptr;
    const std::vector<DWORD> drawn = gl.ReadBack();
    ASSERT_FALSE(drawn.empty());
    EXPECT_GT(std::count_if(drawn.begin(), drawn.end(), [](DWORD p) { return p != 0; }), 100);

    char fps[32];
    std::snprintf(fps, sizeof fps, "%.2f", static_cast<double>(hook ? hook() : handler_.fps));
    const std::string expected = std::string("time: 12.34\nfps: ") + fps + "\n(HAL (hw vp): test)\n";
    clear();
    gl.device->BeginScene();
    font.DrawString(2.0f, 0.0f, 0xFFFFFF00, expected.c_str(), 0);
    gl.device->EndScene();
    EXPECT_EQ(drawn, gl.ReadBack()) << expected;
    handler_.device = nullptr;
  }
}

TEST_F(MainLoopTest, EscapeAndClosingTheWindowEndTheLoop) {
  for (const Step& quit : {Key(VK_ESCAPE), kClose}) {
    SetUp();
    AddTransition(0, 100000);
    Run({kIdle, quit, kIdle, kIdle});
    EXPECT_EQ(device_.presents, 1) << quit.message;
    EXPECT_EQ(IsWindow(g_window) == FALSE, quit.message == WM_CLOSE) << quit.message;
  }
}

TEST_F(MainLoopTest, SpectrumIsFetchedPerFrameOnlyWithMusicOn) {
  for (const bool musicEnabled : {false, true}) {
    SetUp();
    AddTransition(0, 100000);
    Run({kIdle, kIdle, Key(VK_ESCAPE)}, musicEnabled);
    const std::vector<std::string> expected =
        musicEnabled ? std::vector<std::string>{"DSP_GetSpectrum()", "DSP_GetSpectrum()"}
                     : std::vector<std::string>{};
    EXPECT_EQ(fake_sound::calls, expected) << musicEnabled;
  }
}

}  // namespace
