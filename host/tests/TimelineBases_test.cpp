// The default behaviour of the transition and renderer bases.
#include <gtest/gtest.h>

#include <memory>

#include "host/tests/PublishedBlock.h"
#include "host/tests/SceneRecordingDevice.h"
#include "host/tests/TimelineFakes.h"

namespace {

// One row for a run over a list of overlays: what each overlay answers, what the whole run must
// return, and which calls must have been logged.
struct OverlayCase {
  std::vector<bool> results;  // one overlay per entry
  bool expected;
  EventLog calls;
};
// An empty list succeeds. In the last row overlay 1 fails, so the run returns false and overlay 2
// is never asked, although it would have succeeded. The preinit test uses the same rows with the
// verb exchanged.
const OverlayCase kPrepareCases[] = {
    {{}, true, {}},
    {{true, true}, true, {"prepare 0", "prepare 1"}},
    {{true, false, true}, false, {"prepare 0", "prepare 1"}},
};

TEST(TransitionBase, StartPreparesOverlaysInOrderUntilTheFirstFailure) {
  for (const OverlayCase& c : kPrepareCases) {
    // Declared before the overlays because their destructors still write to it.
    EventLog log;
    std::vector<std::unique_ptr<FakeOverlay>> overlays;
    CTransition transition("t_x", 0, 10);
    for (bool result : c.results) {
      // The label is made before the overlay is added, so the first one is "0", the second "1",
      // matching the numbers in the expected calls.
      overlays.push_back(std::make_unique<FakeOverlay>(log, "p", std::to_string(overlays.size())));
      overlays.back()->prepareResult = result;
      // The transition gets plain pointers; the vector of unique_ptrs remains the owner and
      // outlives the use.
      transition.overlays.push_back(overlays.back().get());
    }
    EXPECT_EQ(transition.start(), c.expected);
    EXPECT_EQ(log, c.calls);
    // Without a published device there is nothing to capture.
    EXPECT_EQ(transition.savedTarget.get(), nullptr);
    EXPECT_EQ(transition.savedDepthStencil.get(), nullptr);
  }
}

// Follows the reference counts: each surface has one reference of its own, a second while the
// transition holds it, and one again afterwards. The inner scope makes the destructor run before
// the last two checks.
TEST(TransitionBase, StartCapturesTheCurrentSurfacesAndTheDestructorReleasesThem) {
  SceneRecordingDevice device;
  PublishedBlock block;
  ASSERT_TRUE(block);
  block->device = &device;
  {
    CTransition transition("t_x", 0, 10);
    EXPECT_TRUE(transition.start());
    EXPECT_EQ(transition.savedTarget.get(), &device.renderTarget);
    EXPECT_EQ(transition.savedDepthStencil.get(), &device.depthStencil);
    EXPECT_EQ(device.renderTarget.references, 2u);
    EXPECT_EQ(device.depthStencil.references, 2u);
  }
  EXPECT_EQ(device.renderTarget.references, 1u);
  EXPECT_EQ(device.depthStencil.references, 1u);
}

// The base answers true to every step when it has nothing to do. The three lists filled by
// addRenderer run in parallel: entry 0 belongs to a (clear target, keep depth), entry 1 to b (the
// reverse).
TEST(TransitionBase, DefaultsAndAddRenderer) {
  CTransition transition("t_intro", 5, 22500);
  EXPECT_TRUE(transition.preinit());
  EXPECT_TRUE(transition.update(7));
  EXPECT_TRUE(transition.render());
  EXPECT_TRUE(transition.finish());
  EventLog log;
  FakeRenderer a(log, "r_a"), b(log, "r_b");
  transition.addRenderer(&a, true, false);
  transition.addRenderer(&b, false, true);
  EXPECT_EQ(transition.renderers, (std::vector<CRenderer*>{&a, &b}));
  EXPECT_EQ(transition.clearTarget, (std::vector<bool>{true, false}));
  EXPECT_EQ(transition.clearDepth, (std::vector<bool>{false, true}));
}

TEST(RendererBase, PreinitCallsOverlaysUntilTheFirstFailure) {
  for (const OverlayCase& c : kPrepareCases) {
    EventLog log;
    std::vector<std::unique_ptr<FakeOverlay>> overlays;
    FakeRenderer renderer(log, "r_x");
    for (bool result : c.results) {
      overlays.push_back(std::make_unique<FakeOverlay>(log, "p", std::to_string(overlays.size())));
      overlays.back()->preinitResult = result;
      renderer.overlays.push_back(overlays.back().get());
    }
    // The qualified name runs the base's version; a plain call would reach FakeRenderer's
    // override, which never touches the overlays.
    EXPECT_EQ(renderer.CRenderer::preinit(), c.expected);
    EventLog expectedCalls;
    // "prepare" has 7 letters, so substr(7) keeps the space and the number: "prepare 1" becomes
    // "preinit 1".
    for (const std::string& call : c.calls) expectedCalls.push_back("preinit" + call.substr(7));
    EXPECT_EQ(log, expectedCalls);
  }
}

// The first prepare fails because its overlay does, yet it still counts as done: prepared is set,
// the second call returns true, the overlay is not asked again and no second start time is added.
// A failure is therefore reported only once.
TEST(RendererBase, PrepareWorksOnceAndUnknownPartsStartAtZero) {
  EventLog log;
  FakePart part("e_nowhere");
  FakeOverlay overlay(log, "p", "0");
  overlay.prepareResult = false;
  FakeRenderer renderer(log, "r_x");
  renderer.parts.push_back(&part);
  renderer.overlays.push_back(&overlay);

  EXPECT_FALSE(renderer.prepare());
  EXPECT_TRUE(renderer.prepared);
  EXPECT_EQ(renderer.partStartTimes, std::vector<DWORD>{0});
  EXPECT_TRUE(renderer.prepare()) << "a second prepare succeeds at once";
  EXPECT_EQ(renderer.partStartTimes, std::vector<DWORD>{0});
  EXPECT_EQ(log, EventLog{"prepare 0"});
}

// Two renderers share one part with a use count of 2. The first deinit only lowers it to 1; the
// second brings it to 0, calls the part's own deinit and passes its false on as the result.
TEST(RendererBase, DeinitReleasesPartsAndTheLastUserDeinitsThePart) {
  EventLog log;
  FakePart shared("e_shared");
  shared.useCount = 2;
  FakeRenderer first(log, "r_1"), second(log, "r_2");
  first.parts.push_back(&shared);
  second.parts.push_back(&shared);

  EXPECT_TRUE(first.deinit());
  EXPECT_EQ(shared.useCount, 1);
  EXPECT_EQ(shared.deinitCalls, 0);
  EXPECT_TRUE(first.parts.empty());

  shared.deinitResult = false;
  EXPECT_FALSE(second.deinit());
  EXPECT_EQ(shared.useCount, 0);
  EXPECT_EQ(shared.deinitCalls, 1);
}

}  // namespace
