// Windows and the message queue on SDL2 (needs a display: run under Xvfb).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "win32/clock.h"
#include "win32/message_source.h"
#include "win32/sdl_window.h"
#include "win32/window.h"

namespace {

// Every message RecordingProc has seen since the last clear, in order of arrival. All windows of
// the test class share it, so a test that looks for a message must be sure an earlier window did
// not leave it there.
std::vector<MSG> g_received;

// Records first and handles second, so a message stays on the list even when its default handling
// destroys the window. The default result is passed back because creation depends on the answer to
// WM_NCCREATE. Time and point are not given to a window procedure and stay zero.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  g_received.push_back(MSG{window, message, wParam, lParam, 0, {}});
  return DefWindowProcA(window, message, wParam, lParam);
}

// Compares the message number alone; neither the window nor the order of arrival counts.
bool Received(UINT message) {
  for (const MSG& m : g_received) {
    if (m.message == message) return true;
  }
  return false;
}

constexpr DWORD kCaptionStyle =
    WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a new fixture object, but a class name can be registered only once per
    // process. The static keeps the first result, so a failed registration stops every later test
    // here too.
    static const bool registered = [] {
      WNDCLASSA windowClass{0,       RecordingProc, 0,       0,      nullptr,
                            nullptr, nullptr,       static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
                            nullptr, "Test Window"};
      return RegisterClassA(&windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
    g_received.clear();
    MSG drained;
    // Empties the queue of what earlier tests left. This ends only because TearDown has removed
    // the message source: ScriptedSource returns TRUE on every call and would keep the loop
    // running.
    while (PeekMessageA(&drained, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  void TearDown() override {
    // Some tests close the window themselves, and window_ then still holds the dead handle.
    if (IsWindow(window_)) DestroyWindow(window_);
    ZekSetMessageSource(nullptr);
  }
  // Remembers the handle for TearDown and PushKey. A second call overwrites the first handle, so a
  // test must have lost its earlier window before it creates another.
  HWND Create(DWORD style, int width, int height) {
    window_ = CreateWindowExA(0, "Test Window", "Quelmara 2oo2", style, CW_USEDEFAULT,
                              CW_USEDEFAULT, width, height, nullptr, nullptr, nullptr, nullptr);
    return window_;
  }
  // Takes the next message for any window, as the main loop does.
  MSG Next() {
    // Zeroed so that an empty queue gives a failed expectation and then WM_NULL in the caller's
    // comparisons, not random memory.
    MSG message{};
    EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    return message;
  }
  // Needs a live window from Create, since the event carries its SDL id. SDL_PushEvent gives 1
  // when the event was queued and 0 when a filter dropped it. A failed assertion here leaves only
  // this helper, not the calling test.
  void PushKey(SDL_Keycode key, Uint16 modifiers, Uint32 type = SDL_KEYDOWN) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.windowID = SDL_GetWindowID(ZekWindowFromHandle(window_));
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  HWND window_ = nullptr;
};

TEST_F(WindowTest, ClientAreaHasTheGivenSizeAndStyleReadsBack) {
  ASSERT_NE(Create(kCaptionStyle, 800, 600), nullptr);
  // Creation sends these two directly to the procedure, so they are recorded before the queue is
  // read.
  EXPECT_TRUE(Received(WM_NCCREATE));
  EXPECT_TRUE(Received(WM_CREATE));
  RECT client{}, outer{};
  ASSERT_TRUE(GetClientRect(window_, &client));
  ASSERT_TRUE(GetWindowRect(window_, &outer));
  EXPECT_EQ(client.right - client.left, 800);
  EXPECT_EQ(client.bottom - client.top, 600);
  // The outer rectangle equals the client area: the frame adds nothing to the size here, although
  // the style has a caption and a thick border.
  EXPECT_EQ(outer.right - outer.left, 800);
  EXPECT_EQ(outer.bottom - outer.top, 600);
  // Visible 0x10000000, caption 0x00C00000, system menu 0x00080000, thick frame 0x00040000 and
  // minimize box 0x00020000 add up to 0x10CE0000.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE)), 0x10CE0000u);
  SDL_Window* sdl = ZekWindowFromHandle(window_);
  ASSERT_NE(sdl, nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL);
  EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN);
  EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Quelmara 2oo2");
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

TEST_F(WindowTest, StyleChangesReachTheSdlWindowAndSetWindowPosRestoresBounds) {
  ASSERT_NE(Create(kCaptionStyle, 640, 480), nullptr);
  SDL_Window* sdl = ZekWindowFromHandle(window_);
  RECT bounds{};
  // The default position is not known beforehand, so the later move is measured from the bounds
  // read here.
  ASSERT_TRUE(GetWindowRect(window_, &bounds));

  SetWindowLongA(window_, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_SYSMENU | WS_VISIBLE));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE)), 0x90080000u);
  EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_BORDERLESS);
  EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_RESIZABLE);

  // Dropping WS_VISIBLE hides the window through its style alone, which gives SWP_SHOWWINDOW below
  // something to undo.
  SetWindowLongA(window_, GWL_STYLE, static_cast<LONG>(kCaptionStyle & ~WS_VISIBLE));
  EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_BORDERLESS);
  EXPECT_FALSE(IsWindowVisible(window_));
  ASSERT_TRUE(SetWindowPos(window_, HWND_NOTOPMOST, bounds.left + 10, bounds.top + 20, 320, 200,
                           SWP_SHOWWINDOW));
  EXPECT_TRUE(IsWindowVisible(window_));
  RECT moved{};
  ASSERT_TRUE(GetWindowRect(window_, &moved));
  EXPECT_EQ(moved.left, bounds.left + 10);
  EXPECT_EQ(moved.top, bounds.top + 20);
  EXPECT_EQ(moved.right - moved.left, 320);
  EXPECT_EQ(moved.bottom - moved.top, 200);
}

TEST_F(WindowTest, CloseDestroysTheWindowAndStaleHandlesFailCleanly) {
  ASSERT_NE(Create(kCaptionStyle, 640, 480), nullptr);
  // Queued only so that the last check can show it disappears with its window. The WM_CLOSE after
  // it is sent, not posted, so it overtakes this message and the window is gone when the call
  // returns.
  PostMessageA(window_, WM_USER, 0, 0);
  SendMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_TRUE(Received(WM_DESTROY));
  EXPECT_TRUE(Received(WM_NCDESTROY));
  EXPECT_FALSE(IsWindow(window_));
  // From here on window_ is a stale handle, and each call must report failure or zero.
  EXPECT_EQ(ZekWindowFromHandle(window_), nullptr);
  RECT rect{};
  EXPECT_FALSE(GetClientRect(window_, &rect));
  EXPECT_FALSE(DestroyWindow(window_));
  EXPECT_EQ(SendMessageA(window_, WM_CLOSE, 0, 0), 0);
  MSG left{};
  EXPECT_FALSE(PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE)) << "messages of a dead window stay";
}

TEST_F(WindowTest, HeldSdlWindowOutlivesItsHandle) {
  ASSERT_NE(Create(kCaptionStyle, 640, 480), nullptr);
  SDL_Window* sdl = ZekWindowFromHandle(window_);
  // The id is read while the window lives. It lets the last check ask SDL about the window without
  // using a pointer that the release has made invalid.
  const Uint32 id = SDL_GetWindowID(sdl);
  ZekHoldSdlWindow(sdl);
  DestroyWindow(window_);
  EXPECT_EQ(SDL_GetWindowFromID(id), sdl);
  // Destroying the handle hides the window but the hold keeps the SDL object, so reading its flags
  // is still valid.
  EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN);
  ZekReleaseSdlWindow(sdl);
  EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
}

TEST_F(WindowTest, QuitComesAfterPostedMessagesAndStaysUntilRemoved) {
  ASSERT_NE(Create(kCaptionStyle, 640, 480), nullptr);
  // Posted before WM_USER yet delivered after it: a quit waits until no posted message is left.
  PostQuitMessage(3);
  PostMessageA(window_, WM_USER, 1, 2);
  EXPECT_EQ(Next().message, WM_USER);
  MSG peeked{};
  // A peek without removal must leave the quit pending, or the following Next would find nothing.
  ASSERT_TRUE(PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(peeked.message, WM_QUIT);
  const MSG quit = Next();
  EXPECT_EQ(quit.message, WM_QUIT);
  EXPECT_EQ(quit.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&peeked, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, KeysArriveAsVirtualKeyMessages) {
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    UINT message;
    WPARAM virtualKey;
  };
  // A letter gives its upper-case code with or without Shift. F10 alone, and a key held with Alt,
  // arrive as system keys.
  const Case cases[] = {
      {SDLK_ESCAPE, KMOD_NONE, WM_KEYDOWN, 27},   {SDLK_d, KMOD_NONE, WM_KEYDOWN, 'D'},
      {SDLK_d, KMOD_LSHIFT, WM_KEYDOWN, 'D'},     {SDLK_7, KMOD_NONE, WM_KEYDOWN, '7'},
      {SDLK_RETURN, KMOD_NONE, WM_KEYDOWN, 0x0D}, {SDLK_F2, KMOD_NONE, WM_KEYDOWN, 0x71},
      {SDLK_F10, KMOD_NONE, WM_SYSKEYDOWN, 0x79}, {SDLK_x, KMOD_LALT, WM_SYSKEYDOWN, 'X'},
  };
  ASSERT_NE(Create(kCaptionStyle, 640, 480), nullptr);
  for (const Case& c : cases) {
    PushKey(c.key, c.modifiers);
    const MSG message = Next();
    EXPECT_EQ(message.hwnd, window_);
    EXPECT_EQ(message.message, c.message) << c.key;
    EXPECT_EQ(message.wParam, c.virtualKey) << c.key;
  }
  PushKey(SDLK_d, KMOD_NONE, SDL_KEYUP);
  const MSG up = Next();
  EXPECT_EQ(up.message, WM_KEYUP);
  // A release has both the transition bit 0x8000 and the previous-state bit 0x4000 set in the high
  // word, 0xC000 together.
  EXPECT_EQ(HIWORD(up.lParam) & (KF_UP | KF_REPEAT), KF_UP | KF_REPEAT);
}

TEST_F(WindowTest, TranslateMessagePostsTheTypedCharacter) {
  ASSERT_NE(Create(kCaptionStyle, 640, 480), nullptr);
  // Handed over directly, without passing through the queue, so the one message Next can find is
  // the posted WM_CHAR. With no Shift held, 'D' becomes 'd'; an arrow key has no character and
  // posts nothing.
  const MSG key{window_, WM_KEYDOWN, 'D', 1, 0, {}};
  EXPECT_TRUE(TranslateMessage(&key));
  const MSG character = Next();
  EXPECT_EQ(character.message, WM_CHAR);
  EXPECT_EQ(character.wParam, static_cast<WPARAM>('d'));
  const MSG arrow{window_, WM_KEYDOWN, VK_LEFT, 1, 0, {}};
  EXPECT_FALSE(TranslateMessage(&arrow));
}

// Alt+F4, the close box and a termination signal all end in WM_CLOSE,
// through the default procedure.
TEST_F(WindowTest, AltF4CloseBoxAndQuitRequestSendWmClose) {
  enum class Source { kAltF4, kCloseBox, kQuitRequest };
  for (const Source source : {Source::kAltF4, Source::kCloseBox, Source::kQuitRequest}) {
    ASSERT_NE(Create(kCaptionStyle, 640, 480), nullptr);
    // Without this the WM_CLOSE of the previous round would satisfy the check below.
    g_received.clear();
    SDL_Event event{};
    switch (source) {
      case Source::kAltF4:
        PushKey(SDLK_F4, KMOD_LALT);
        break;
      case Source::kCloseBox:
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        event.window.windowID = SDL_GetWindowID(ZekWindowFromHandle(window_));
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        break;
      case Source::kQuitRequest:
        event.type = SDL_QUIT;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        break;
    }
    // A quit request goes to every top-level window; take them all.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    EXPECT_TRUE(Received(WM_CLOSE)) << static_cast<int>(source);
    EXPECT_FALSE(IsWindow(window_));
  }
}

BOOL g_sourceCalls = 0;
// Never runs dry, and counts its calls so that the test can tell whether it was asked at all.
BOOL ScriptedSource(MSG* message) {
  ++g_sourceCalls;
  *message = MSG{nullptr, WM_USER + 7, 0, 0, timeGetTime(), {}};
  return TRUE;
}

TEST_F(WindowTest, MessageSourceFeedsInputAfterPostedMessages) {
  ZekSetMessageSource(ScriptedSource);
  g_sourceCalls = 0;
  PostMessageA(nullptr, WM_USER, 0, 0);
  EXPECT_EQ(Next().message, WM_USER);
  // The posted message was enough, so the source must not have been consulted yet.
  EXPECT_EQ(g_sourceCalls, 0);
  EXPECT_EQ(Next().message, WM_USER + 7);
  EXPECT_EQ(g_sourceCalls, 1);
}

DWORD g_fakeNow = 0;
DWORD FakeClock() { return g_fakeNow; }

TEST(ClockTest, ClockSourceReplacesTheMonotonicClock) {
  // Close to the top of the 32-bit range, where a signed or narrowed value would show.
  g_fakeNow = 0xFFFFFFF0u;
  ZekSetClockSource(FakeClock);
  EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
  // This test has no fixture to clean up, and a clock left in place would freeze time for later
  // tests.
  ZekSetClockSource(nullptr);
  const DWORD first = timeGetTime();
  // The unsigned difference stays right even if the clock wraps between the two calls.
  EXPECT_LE(timeGetTime() - first, 1000u);
}

TEST(CursorTest, DisplayCounterCountsShowsAndHides) {
  // ShowCursor returns the new count, so one less is the count before. From 0 the calls give 1, 0,
  // -1 and 0, which leaves the counter as it was found.
  const int start = ShowCursor(TRUE) - 1;
  EXPECT_EQ(ShowCursor(FALSE), start);
  EXPECT_EQ(ShowCursor(FALSE), start - 1);
  EXPECT_EQ(ShowCursor(TRUE), start);
}

}  // namespace
