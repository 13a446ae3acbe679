#include "host/Rehearsal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "host/DemoManager.h"
#include "host/tests/TimelineFakes.h"

namespace {

TEST(Rehearsal, DrawsEachSectionsStartAndEndWithTheFirstStartLastAndRewinds) {
  EventLog log;
  CDemoManager manager;
  for (const auto& [label, start, end] : {std::tuple{"a", 0u, 100u}, {"b", 50u, 200u}, {"c", 50u, 60u}}) {
    manager.AddTransition(std::make_unique<FakeTransition>(log, label, std::string("t_") + label, start, end));
    manager.FinalizeTransition();
  }
  RehearseSectionStarts(manager);
  auto at = [&](const std::string& event) { return std::find(log.begin(), log.end(), event) - log.begin(); };
  for (const char* event : {"update a 0", "update a 16", "update b 50", "update b 66", "update c 50", "update b 200",
                            "update a 100", "update c 60"}) {
    EXPECT_LT(at(event), std::ssize(log)) << event;
  }
  EXPECT_EQ(*std::find_if(log.rbegin(), log.rend(), [](const std::string& e) { return e.starts_with("render"); }),
            "render a");  // the show's first section is drawn last
  EXPECT_EQ(std::count(log.begin(), log.end(), "render b"), 5);  // at 50, 66, 60, 100 and 200
  EXPECT_TRUE(manager.Active().empty());
  EXPECT_EQ(manager.PendingCount(), 3u);

  log.clear();
  manager.Update(0);  // the show's first frame starts the first section again
  EXPECT_EQ(log, EventLog{"start a"});
}

}  // namespace
