/*
 * Checks how the demo manager takes over renderers, overlays and transitions, assembles them one
 * at a time, and then plays the transitions by time. Each test feeds it fakes that write their
 * start, finish, update, render, preinit and delete calls to a shared event log, so the order of
 * calls can be compared as a list. An Add call opens an object for assembly, Attach calls fill the
 * open transition, and a Finalize call closes it; calls outside that order must throw. The later
 * tests drive Update and Seek with chosen times and check the lists of pending, active and
 * finished transitions.
 */
#include "host/DemoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/Errors.h"
#include "host/tests/TimelineFakes.h"

namespace {

// Turns a throw into a string, so that a call that throws nothing can be compared the same way,
// through the placeholder. Exceptions of another type pass through and fail the test.
std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const CZEK_Exception& e) {
    return e.GetMessage();
  }
  return "(no CZEK_Exception)";
}

class DemoManagerTest : public ::testing::Test {
 protected:
  // The label goes into the event log and the name with "t_" into error messages, as in "t_fade".
  // The caller must hand the raw pointer to a manager, which then owns it.
  FakeTransition* Transition(const std::string& label, DWORD start, DWORD end) {
    return new FakeTransition(log, label, "t_" + label, start, end);
  }
  FakeTransition* AddFinalized(const std::string& label, DWORD start, DWORD end) {
    FakeTransition* t = Transition(label, start, end);
    manager.AddTransition(std::unique_ptr<CTransition>(t));
    manager.FinalizeTransition();
    return t;
  }
  FakeRenderer* AddRenderer(const std::string& name) {
    auto* r = new FakeRenderer(log, name);
    manager.AddRenderer(std::unique_ptr<CRenderer>(r));
    manager.FinalizeRenderer();
    return r;
  }
  // Must stay declared before the manager: members are destroyed in reverse order, and the fakes
  // still log their deletion while the manager goes.
  EventLog log;
  CDemoManager manager;
};

TEST_F(DemoManagerTest, SecondAddRendererThrowsAndLeavesTheFirstBeingAssembled) {
  auto* first = new FakeRenderer(log, "r_first");
  manager.AddRenderer(std::unique_ptr<CRenderer>(first));
  // The message names the rejected renderer, not the one still open.
  EXPECT_EQ(MessageOf([&] { manager.AddRenderer(std::make_unique<FakeRenderer>(log, "r_second")); }),
            "CDemoManager::AddRenderer called without a call to FinalizeRenderer (r_second)");
  manager.FinalizeRenderer();
  ASSERT_EQ(manager.Renderers().size(), 1u);
  EXPECT_EQ(manager.Renderers()[0].get(), first);
}

// This call throws a plain const char*, which MessageOf would not catch, hence the hand-written
// try block.
TEST_F(DemoManagerTest, SecondAddTransitionThrowsTheLiteralAndLeavesTheFirst) {
  FakeTransition* first = Transition("first", 0, 10);
  manager.AddTransition(std::unique_ptr<CTransition>(first));
  const char* thrown = nullptr;
  try {
    manager.AddTransition(std::make_unique<FakeTransition>(log, "second", "t_second", 0, 10));
  } catch (const char* text) {
    thrown = text;
  }
  ASSERT_NE(thrown, nullptr);
  EXPECT_STREQ(thrown, "CDemoManager::AddTransition called without a call to FinalizeRenderer");
  manager.FinalizeTransition();
  ASSERT_EQ(manager.Transitions().size(), 1u);
  EXPECT_EQ(manager.Transitions()[0].get(), first);
  // Finalizing puts the transition both in the full list and among those waiting to start.
  EXPECT_EQ(manager.PendingCount(), 1u);
}

TEST_F(DemoManagerTest, AttachFindsTheFirstOfEqualNamesAndRejectsUnknownNames) {
  FakeRenderer* firstBlack = AddRenderer("r_black");
  AddRenderer("r_black");
  auto* firstOverlay = new FakeOverlay(log, "p_overlay1", "first");
  manager.AddOverlay(std::unique_ptr<COverlay>(firstOverlay));
  manager.AddOverlay(std::make_unique<FakeOverlay>(log, "p_overlay1", "second"));

  FakeTransition* t = Transition("fade", 0, 10);
  manager.AddTransition(std::unique_ptr<CTransition>(t));
  // The two flags differ, so swapping the target and depth arguments on the way to the transition
  // would show.
  manager.AttachRenderer("r_black", true, false);
  manager.AttachOverlay("p_overlay1");
  // Names are compared with case. A failed attach leaves the transition open and unchanged, so it
  // can still be finalized with one renderer and one overlay.
  EXPECT_EQ(MessageOf([&] { manager.AttachRenderer("r_Black", true, true); }),
            "CDemoManager::AttachRenderer: no renderer named r_Black (t_fade)");
  EXPECT_EQ(MessageOf([&] { manager.AttachOverlay("p_overlay3"); }),
            "CDemoManager::AttachOverlay: no overlay named p_overlay3 (t_fade)");
  manager.FinalizeTransition();

  ASSERT_EQ(t->renderers.size(), 1u);
  EXPECT_EQ(t->renderers[0], firstBlack);
  EXPECT_EQ(t->clearTarget, std::vector<bool>{true});
  EXPECT_EQ(t->clearDepth, std::vector<bool>{false});
  ASSERT_EQ(t->overlays.size(), 1u);
  EXPECT_EQ(t->overlays[0], firstOverlay);
}

TEST_F(DemoManagerTest, CallsOutOfTheAssemblyPatternThrow) {
  EXPECT_EQ(MessageOf([&] { manager.FinalizeRenderer(); }),
            "CDemoManager::FinalizeRenderer called without a call to AddRenderer");
  EXPECT_EQ(MessageOf([&] { manager.FinalizeTransition(); }),
            "CDemoManager::FinalizeTransition called without a call to AddTransition");
  EXPECT_EQ(MessageOf([&] { manager.AttachRenderer("r_x", true, true); }),
            "CDemoManager::AttachRenderer called without a call to AddTransition (r_x)");
  EXPECT_EQ(MessageOf([&] { manager.AttachOverlay("p_x"); }),
            "CDemoManager::AttachOverlay called without a call to AddTransition (p_x)");
  EXPECT_TRUE(manager.Renderers().empty());
  EXPECT_TRUE(manager.Transitions().empty());
}

// Preinit follows the order of adding, not of start times: "a" starts at 5 and "b" at 1, yet "a"
// comes first.
TEST_F(DemoManagerTest, PreinitAllRunsTransitionsThenRenderersAndStopsAtTheFirstFailure) {
  struct Case {
    int failingTransition;  // -1: none
    int failingRenderer;
    const char* message;
    std::vector<std::string> calls;
  };
  // A failing object still logs its own call, and nothing after it is asked. In the third row both
  // "b" and "r_one" are set to fail, but the run ends at "b", so "r_one" never appears.
  const Case cases[] = {
      {-1, -1, "(no CZEK_Exception)",
       {"preinit a", "preinit b", "preinit r_one", "preinit r_two"}},
      {0, -1, "error in t_a::preinit", {"preinit a"}},
      {1, 0, "error in t_b::preinit", {"preinit a", "preinit b"}},
      {-1, 1, "error in r_two::preinit", {"preinit a", "preinit b", "preinit r_one", "preinit r_two"}},
  };
  for (const Case& c : cases) {
    // Declared before the manager so that it outlives the fakes, which log their deletion.
    EventLog calls;
    CDemoManager m;
    FakeTransition* transitions[] = {new FakeTransition(calls, "a", "t_a", 5, 6),
                                     new FakeTransition(calls, "b", "t_b", 1, 2)};
    for (FakeTransition* t : transitions) {
      m.AddTransition(std::unique_ptr<CTransition>(t));
      m.FinalizeTransition();
    }
    FakeRenderer* renderers[] = {new FakeRenderer(calls, "r_one"), new FakeRenderer(calls, "r_two")};
    for (FakeRenderer* r : renderers) {
      m.AddRenderer(std::unique_ptr<CRenderer>(r));
      m.FinalizeRenderer();
    }
    if (c.failingTransition >= 0) transitions[c.failingTransition]->preinitResult = false;
    if (c.failingRenderer >= 0) renderers[c.failingRenderer]->preinitResult = false;
    EXPECT_EQ(MessageOf([&] { m.PreinitAll(); }), c.message);
    EXPECT_EQ(calls, c.calls) << c.message;
  }
}

TEST_F(DemoManagerTest, FirstUseTableKeepsInsertionOrderAndTheSmallestStart) {
  // The parts live on the stack; the renderers only borrow their addresses.
  FakePart blob("e_blob1"), intro("e_intro"), unused("e_unused");
  FakeRenderer* rBlob = AddRenderer("r_blob1");
  rBlob->parts.push_back(&blob);
  FakeRenderer* rIntro = AddRenderer("r_intro");
  rIntro->parts.push_back(&intro);
  FakeRenderer* rUnused = AddRenderer("r_unused");
  rUnused->parts.push_back(&unused);
  AddRenderer("r_black");

  // The transitions are added out of time order on purpose. e_blob1 is met at 23500, lowered to
  // 22500 by the second entry and not raised by 30000, and it keeps the first row because it was
  // met first.
  const struct {
    DWORD start;
    std::vector<const char*> renderers;
  } transitions[] = {
      {23500, {"r_blob1"}},
      {22500, {"r_intro", "r_blob1"}},
      {30000, {"r_black", "r_blob1"}},
      {0, {"r_intro"}},
  };
  for (const auto& entry : transitions) {
    manager.AddTransition(std::unique_ptr<CTransition>(Transition("x", entry.start, entry.start + 10)));
    for (const char* r : entry.renderers) manager.AttachRenderer(r, true, true);
    manager.FinalizeTransition();
  }
  EXPECT_EQ(manager.FindPartFirstUse("e_blob1"), 0u) << "empty table";
  manager.BuildPartFirstUseTable();

  const auto& table = manager.PartFirstUseTable();
  // Two rows only: r_black has no parts, and r_unused is attached to no transition.
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].partName, "e_blob1");
  EXPECT_EQ(table[0].firstUseMs, 22500u);
  EXPECT_EQ(table[1].partName, "e_intro");
  EXPECT_EQ(table[1].firstUseMs, 0u);
  EXPECT_EQ(manager.FindPartFirstUse("e_blob1"), 22500u);
  // An unknown name gives 0, the same value as e_intro's real first use, so the result alone
  // cannot tell the two apart.
  EXPECT_EQ(manager.FindPartFirstUse("e_unused"), 0u);
  EXPECT_EQ(manager.FindPartFirstUse("E_BLOB1"), 0u);
}

TEST_F(DemoManagerTest, FrameEdgeCases) {
  EXPECT_TRUE(CDemoManager().Update(0)) << "an empty manager is over at once";

  AddFinalized("a", 0, 10);
  AddFinalized("gap", 100, 100);
  AddFinalized("between", 203, 204);  // lies wholly between two frames

  EXPECT_FALSE(manager.Update(0));
  EXPECT_EQ(log, (EventLog{"start a"}));
  EXPECT_FALSE(manager.Update(10));
  EXPECT_EQ(manager.Active().size(), 1u) << "still shown at its endMs";
  log.clear();
  EXPECT_FALSE(manager.Update(11));
  EXPECT_EQ(log, (EventLog{"finish a"}));
  EXPECT_FALSE(manager.Update(50)) << "a gap while transitions are pending";
  EXPECT_TRUE(manager.Active().empty());

  log.clear();
  // Update finishes before it starts, so a transition whose span was skipped still becomes active
  // and stays so until the next Update. "between" ends at 204 but is started, updated and drawn at
  // 300.
  EXPECT_FALSE(manager.Update(150));  // "gap" starts after its whole span has passed
  EXPECT_FALSE(manager.Update(300));  // finishes "gap", starts "between"
  manager.UpdateTransitions(300);
  manager.RenderTransitions();
  EXPECT_EQ(log, (EventLog{"start gap", "finish gap", "start between", "update between 300",
                           "render between"}));
  log.clear();
  EXPECT_TRUE(manager.Update(301)) << "the frame that finishes the last one is over";
  EXPECT_EQ(log, (EventLog{"finish between"}));
  EXPECT_TRUE(manager.Update(302));
}

TEST_F(DemoManagerTest, SeekLeavesTheStateOfPlayingToThatTime) {
  AddFinalized("a", 0, 10);
  AddFinalized("b", 5, 20);
  AddFinalized("c", 15, 30);
  struct Case {
    DWORD from, to;  // seek to `from` first, then to `to`
    EventLog log;    // of the second seek
    std::size_t active, finished, pending;
  };
  // A seek finishes whatever is active, then starts everything due from the beginning, and only
  // then finishes what has ended. For 0 to 12, "a" is finished once as the active one, restarted
  // with "b", and finished again because 12 is past its end at 10. From 31 nothing is active, so
  // no finish comes first.
  const Case cases[] = {
      {0, 12, {"finish a", "start a", "start b", "finish a"}, 1, 1, 1},  // a was active
      {25, 5, {"finish c", "start a", "start b"}, 2, 0, 1},  // back: c was still active
      {0, 31, {"finish a", "start a", "start b", "start c", "finish a", "finish b", "finish c"}, 0, 3, 0},
      {31, 31, {"start a", "start b", "start c", "finish a", "finish b", "finish c"}, 0, 3, 0},
  };
  for (const Case& c : cases) {
    // The rows share one manager, so this first seek sets a known state, and its events are then
    // dropped.
    manager.Seek(c.from);
    log.clear();
    manager.Seek(c.to);
    EXPECT_EQ(log, c.log) << c.from << " to " << c.to;
    EXPECT_EQ(manager.Active().size(), c.active) << c.to;
    EXPECT_EQ(manager.Finished().size(), c.finished) << c.to;
    EXPECT_EQ(manager.PendingCount(), c.pending) << c.to;
  }
  manager.Seek(12);
  log.clear();
  EXPECT_FALSE(manager.Update(12)) << "the next frame at the same time changes nothing";
  EXPECT_TRUE(log.empty());
}

TEST(DemoManagerDestruction, DeletesInTheFixedOrder) {
  EventLog log;
  {
    // The inner scope destroys the manager while the log is still there to be checked.
    CDemoManager manager;
    manager.AddOverlay(std::make_unique<FakeOverlay>(log, "p_1", "overlay"));
    manager.AddRenderer(std::make_unique<FakeRenderer>(log, "r_1"));
    manager.FinalizeRenderer();
    const struct {
      const char* label;
      DWORD start, end;
    } spans[] = {{"done", 0, 1}, {"running", 0, 100}, {"later", 500, 600}, {"soon", 300, 600},
                 {"last", 900, 950}};
    for (const auto& s : spans) {
      manager.AddTransition(std::make_unique<FakeTransition>(log, s.label, s.label, s.start, s.end));
      manager.FinalizeTransition();
    }
    // Time 0 starts "done" and "running"; time 2 finishes "done", which ends at 1. The other three
    // stay pending.
    manager.Update(0);
    manager.Update(2);
    log.clear();
  }
  // Finished transitions go before active ones, and neither gets a further finish call. The
  // pending ones go last, by start time (300, 500, 900), each finished just before its deletion
  // although it never started.
  EXPECT_EQ(log, (EventLog{"delete overlay", "delete r_1", "delete done", "delete running",
                           "finish soon", "delete soon", "finish later", "delete later",
                           "finish last", "delete last"}));
}

}  // namespace
