// The demo manager driven with the 28 transitions of the built-in timeline,
// frame by frame, one millisecond apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "host/DemoManager.h"
#include "host/tests/TimelineFakes.h"

namespace {

struct Span {
  const char* name;
  DWORD startMs;
  // Inclusive: a transition is still drawn in the frame at its endMs. Transition 1 ends and 8
  // starts at 22500, so both are drawn there, and only 8 at 22501.
  DWORD endMs;
};

// The built-in timeline's transitions, in the order they are given to the manager.
constexpr Span kTimeline[] = {
    {"t_intro", 0, 22500},                   // 1
    {"t_intro_text1", 0, 22500},             // 2
    {"t_intro_text1", 0, 22500},             // 3
    {"t_intro_text1", 0, 22500},             // 4
    {"t_intro_text1", 0, 22500},             // 5
    {"t_intro_text1", 0, 22500},             // 6
    {"t_intro_text1", 0, 22500},             // 7
    {"t_intro_to_blob", 22500, 23500},       // 8
    {"t_blob1", 23500, 45000},               // 9
    {"t_blob_to_land", 45000, 46000},        // 10
    {"t_land1", 45000, 53000},               // 11
    {"t_land1_to_black", 53000, 53500},      // 12
    {"t_black_to_greets", 53500, 54000},     // 13
    {"t_greets", 54000, 83000},              // 14
    {"t_greets_to_white", 83000, 83500},     // 15
    {"t_greets_to_white", 83500, 84000},     // 16
    {"t_drev", 84000, 105000},               // 17
    {"t_drev_to_blob2", 105000, 106000},     // 18
    {"t_blob2", 106000, 126000},             // 19
    {"t_blob2_to_credits", 126000, 127000},  // 20
    {"t_credits", 127000, 161300},           // 21
    {"t_creds_text1", 128000, 161300},       // 22
    {"t_creds_text1", 128000, 161300},       // 23
    {"t_creds_text1", 128000, 161100},       // 24
    {"t_btest", 161100, 188000},             // 25
    {"t_blob2_to_credits", 188000, 191000},  // 26
    {"t_btest", 191000, 199000},             // 27
    {"t_blob2_to_credits", 199000, 201000},  // 28
};

// The cast is unchecked, so the manager must hold nothing but FakeTransition objects.
std::vector<std::string> Labels(const std::vector<CTransition*>& transitions) {
  std::vector<std::string> labels;
  for (const CTransition* t : transitions) labels.push_back(static_cast<const FakeTransition*>(t)->label());
  return labels;
}

// Runs the frame's update and render passes and returns the labels in the
// order they were drawn.
std::vector<std::string> DrawFrame(CDemoManager& manager, EventLog& log, DWORD t) {
  // Drops the start and finish events left by Update, so that the log holds this frame's two
  // passes only.
  log.clear();
  manager.UpdateTransitions(t);
  manager.RenderTransitions();
  std::vector<std::string> drawn;
  bool updatesFirst = true;
  for (const std::string& event : log) {
    // A prefix test: rfind with position 0 can match only at the start. "render " has seven
    // characters, so substr(7) leaves the label.
    if (event.rfind("render ", 0) == 0) {
      drawn.push_back(event.substr(7));
    } else if (!drawn.empty()) {
      // An event that is not a render, found after the first render, means that the two passes
      // were mixed.
      updatesFirst = false;
    }
  }
  EXPECT_TRUE(updatesFirst) << "every update of a frame comes before its renders";
  // One update and one render for each transition drawn; a missing or doubled update changes the
  // count.
  EXPECT_EQ(log.size(), 2 * drawn.size());
  return drawn;
}

std::vector<std::string> Numbers(const std::vector<int>& numbers) {
  std::vector<std::string> labels;
  for (int n : numbers) labels.push_back(std::to_string(n));
  return labels;
}

// Transition numbers drawn, in drawing order, in the frame at that time.
const std::map<DWORD, std::vector<int>> kDrawnAt = {
    {0, {1, 3, 7, 6, 2, 5, 4}},
    {22500, {1, 3, 7, 6, 2, 5, 4, 8}},  // both the intro and its fade at the fade's start
    {22501, {8}},
    {45000, {9, 11, 10}},  // t_land1 under the fade that brings it in
    {46001, {11}},
    {161100, {21, 22, 24, 23, 25}},
    {161101, {21, 22, 23, 25}},
    {161300, {21, 22, 23, 25}},
    {161301, {25}},
    {191000, {26, 27}},
    {201000, {28}},
};

// Steps through every millisecond, so no span is skipped and each transition is seen as active at
// least once.
TEST(DemoManagerTimeline, BuiltInTimelineStartsDrawsAndEndsAsScripted) {
  EventLog log;
  // Gathered from the active list, since DrawFrame clears the log and with it the start events.
  std::vector<std::string> startOrder;
  {
    CDemoManager manager;
    int number = 0;
    for (const Span& span : kTimeline) {
      // The running number serves as the label because names repeat: t_intro_text1 occurs six
      // times.
      manager.AddTransition(std::make_unique<FakeTransition>(log, std::to_string(++number), span.name, span.startMs, span.endMs));
      manager.FinalizeTransition();
    }

    for (DWORD t = 0; t <= 201001; ++t) {
      const bool over = manager.Update(t);
      // The last transition ends at 201000 and is still shown then, so 201001 is the first frame
      // at which Update may report the end.
      ASSERT_EQ(over, t == 201001) << "at " << t;
      if (over) break;
      for (const std::string& label : Labels(manager.Active())) {
        // Active transitions reappear in every frame; only the first sighting counts, which leaves
        // the order of starting.
        if (std::find(startOrder.begin(), startOrder.end(), label) == startOrder.end()) {
          startOrder.push_back(label);
        }
      }
      if (const auto expected = kDrawnAt.find(t); expected != kDrawnAt.end()) {
        EXPECT_EQ(DrawFrame(manager, log, t), Numbers(expected->second)) << "at " << t;
      } else if (t >= 161100 && t <= 161300) {
        const std::vector<std::string> drawn = DrawFrame(manager, log, t);
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.back(), "25") << "at " << t;
      }
    }
    EXPECT_EQ(manager.PendingCount(), 0u);
    EXPECT_TRUE(manager.Active().empty());
    EXPECT_EQ(manager.Finished().size(), 28u);
  }
  // Transitions with equal starts do not come out in the order they were added: the seven at time
  // 0 start as 1, 3, 7, 6, 2, 5, 4. The drawing order listed above follows the same sequence, so a
  // change in how ties are broken changes the picture.
  EXPECT_EQ(startOrder, Numbers({1, 3, 7, 6, 2, 5, 4, 8, 9, 11, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                 21, 22, 24, 23, 25, 26, 27, 28}));
}

}  // namespace
