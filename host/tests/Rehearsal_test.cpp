/*
 * Builds a four-transition timeline from fakes that write to one shared event log, rehearses it,
 * then reads the log to see which moments were drawn and in what order. A last update at time 0
 * shows that the manager is ready to play from the beginning.
 */
#include "host/Rehearsal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "host/DemoManager.h"
#include "host/tests/TimelineFakes.h"

namespace {

TEST(Rehearsal, DrawsSectionStartsAndEndsUpToTheLastFirstUseWithTheFirstStartLastAndRewinds) {
  EventLog log;
  CDemoManager manager;
  FakePart early("e_early"), late("e_late");
  auto* rEarly = new FakeRenderer(log, "r_early");
  rEarly->parts.push_back(&early);
  manager.AddRenderer(std::unique_ptr<CRenderer>(rEarly));
  manager.FinalizeRenderer();
  auto* rLate = new FakeRenderer(log, "r_late");
  rLate->parts.push_back(&late);
  manager.AddRenderer(std::unique_ptr<CRenderer>(rLate));
  manager.FinalizeRenderer();
  // Transition c is added after b but starts before it, so order of adding and order of time
  // differ here.
  const struct {
    const char* label;
    DWORD start, end;
    const char* renderer;
  } transitions[] = {{"a", 0, 100, "r_early"}, {"b", 50, 200, "r_late"}, {"c", 20, 40, "r_early"},
                     {"d", 200, 300, "r_late"}};
  for (const auto& t : transitions) {
    manager.AddTransition(std::make_unique<FakeTransition>(log, t.label, std::string("t_") + t.label, t.start, t.end));
    manager.AttachRenderer(t.renderer, true, true);
    manager.FinalizeTransition();
  }
  manager.BuildPartFirstUseTable();  // e_late first at 50: nothing after it is drawn

  RehearseSectionStarts(manager);
  // Gives the index of an event's first entry, or the log's size when it is missing; the checks
  // below compare with that size to tell drawn from not drawn.
  auto at = [&](const std::string& event) { return std::find(log.begin(), log.end(), event) - log.begin(); };
  // The limit of 50 applies to a section's start or end, not to the second frame 16 ms after a
  // start: b still gets 66.
  for (const char* event : {"update a 0", "update a 16", "update b 50", "update b 66", "update c 20", "update c 40"}) {
    EXPECT_LT(at(event), std::ssize(log)) << event;
  }
  for (const char* event : {"update b 200", "update d 200", "update a 100"}) EXPECT_EQ(at(event), std::ssize(log)) << event;
  EXPECT_LT(at("update c 40"), at("update b 50"));  // the ends first
  EXPECT_EQ(*std::find_if(log.rbegin(), log.rend(), [](const std::string& e) { return e.starts_with("render"); }),
            "render a");  // the show's first section is drawn last
  EXPECT_TRUE(manager.Active().empty());
  EXPECT_EQ(manager.PendingCount(), 4u);

  // Without the rehearsal's own entries, comparing the whole log also shows that a alone starts at
  // 0.
  log.clear();
  manager.Update(0);  // the show's first frame starts the first section again
  EXPECT_EQ(log, EventLog{"start a"});
}

}  // namespace
