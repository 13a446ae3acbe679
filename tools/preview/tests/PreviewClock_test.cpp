/*
 * Drives PreviewClock through its public methods on a made-up timeline at 60 fps, with elapsed
 * seconds passed in, so the tests need not wait. One table checks where the time ends up after
 * keys; the other tests check pausing at the end, looping and which spans count as active.
 */
#include "tools/preview/PreviewClock.h"

#include <gtest/gtest.h>

#include <functional>

namespace preview {
namespace {

// a and b overlap from 9000 to 10000, b and b_text start together, and c starts as b ends. The
// boundaries are whole frames at 60 fps (9000 ms is frame 540), so seeks reach them exactly.
std::vector<Span> Timeline() {
  return {{"a", 0, 10000}, {"b", 9000, 20000}, {"b_text", 9000, 15000}, {"c", 20000, 30000}};
}

TEST(PreviewClock, KeysMoveTheTimeOnTheFrameGrid) {
  struct Case {
    const char* what;
    DWORD startMs;
    std::function<void(PreviewClock&)> keys;
    double wantMs;
  };
  // In the 8x case five doublings would give 32x; capped, one second moves 8000 ms. In the grace
  // case 0.2 s of play reaches 9200, less than 500 past 9000, so the start chosen is 0.
  const Case cases[] = {
      {"a seek lands on the 60 fps frame shown then", 0, [](PreviewClock& c) { c.SeekTo(1010); }, 1000},
      {"seeks stay inside the show", 500, [](PreviewClock& c) { c.SeekBy(-1000); }, 0},
      {"...at both ends", 29500, [](PreviewClock& c) { c.SeekBy(1000); }, 30000},
      {"next transition start", 9500, [](PreviewClock& c) { c.NextStart(); }, 20000},
      {"no start after the last: stays", 25000, [](PreviewClock& c) { c.NextStart(); }, 25000},
      {"previous start", 9500, [](PreviewClock& c) { c.PreviousStart(); }, 9000},
      {"paused at a start: the one before", 9000, [](PreviewClock& c) { c.PreviousStart(); }, 0},
      {"playing just past a start: the one before",
       9000, [](PreviewClock& c) { c.TogglePause(); c.Advance(0.2); c.PreviousStart(); }, 0},
      {"playing at double speed", 1000, [](PreviewClock& c) { c.Faster(); c.TogglePause(); c.Advance(0.5); }, 2000},
      {"speed stops at 8x", 0,
       [](PreviewClock& c) { for (int i = 0; i < 5; ++i) c.Faster(); c.TogglePause(); c.Advance(1); }, 8000},
      {"playing pauses at the end", 29000, [](PreviewClock& c) { c.TogglePause(); c.Advance(5); }, 30000},
      {"paused, time stands", 1000, [](PreviewClock& c) { c.Advance(3); }, 1000},
  };
  for (const Case& c : cases) {
    // A new clock per case, paused at its start time, so the playing cases toggle pause first.
    PreviewClock clock(Timeline(), capture::FrameRate{60, 1}, c.startMs);
    c.keys(clock);
    EXPECT_DOUBLE_EQ(clock.TimeMs(), c.wantMs) << c.what;
  }
}

TEST(PreviewClock, PlayingPastTheEndPausesThere) {
  PreviewClock clock(Timeline(), capture::FrameRate{60, 1}, 29000);
  clock.TogglePause();
  clock.Advance(5);
  EXPECT_TRUE(clock.Paused());
}

TEST(PreviewClock, LoopTakesTheLatestStartedLongestSpanAndWrapsWithAJump) {
  PreviewClock clock(Timeline(), capture::FrameRate{60, 1}, 12000);
  // Taking the construction's jump here leaves the later check to see only the wrap's.
  ASSERT_TRUE(clock.TakeJump()) << "the start is a jump";
  EXPECT_FALSE(clock.TakeJump());
  clock.ToggleLoop();
  ASSERT_NE(clock.Loop(), nullptr);
  EXPECT_EQ(clock.Loop()->name, "b") << "of a, b and b_text, b and b_text start last; b is longer";
  clock.TogglePause();
  clock.Advance(8.5);  // 20500: past b's end
  EXPECT_DOUBLE_EQ(clock.TimeMs(), 9000);
  EXPECT_TRUE(clock.TakeJump());
  clock.ToggleLoop();
  EXPECT_EQ(clock.Loop(), nullptr);
}

TEST(PreviewClock, ActiveSpansIncludeBothEnds) {
  const PreviewClock clock(Timeline(), capture::FrameRate{60, 1}, 0);
  std::vector<std::string> names;
  // 10000 is a's last moment and lies inside b and b_text.
  for (const Span* s : clock.ActiveAt(10000)) names.push_back(s->name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "b_text"}));
}

}  // namespace
}  // namespace preview
