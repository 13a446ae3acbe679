/*
 * Checks how renderers find their part by name, count themselves on it, turn timeline time into
 * part time and open a scene around its drawing. Nothing is really drawn: fake parts stand in
 * g_partRegistry for the length of a test, and a recording device notes the scene calls. Start
 * times come from the demo manager's first-use table; prepare stores them in the renderer and
 * update subtracts them from the time it is given.
 */
#include "renderers/PartRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/DemoManager.h"
#include "host/tests/SceneRecordingDevice.h"
#include "host/tests/TimelineFakes.h"
#include "parts/PartRegistry.h"
#include "parts/SharedHostBlock.h"

namespace {

// Registers parts without a library for the length of a test.
class RegisteredParts {
 public:
  RegisteredParts(std::initializer_list<FakePart*> parts) {
    for (FakePart* part : parts) {
      records_.push_back(PartRecord{});
      records_.back().part = part;
    }
    // Addresses are taken only after the vector has its final size, because push_back may move the
    // records and leave earlier pointers dangling.
    auto record = records_.begin();
    for (FakePart* part : parts) g_partRegistry[part->name.str()] = &*record++;
  }
  // This empties the whole registry, not just these parts, so two such objects must not overlap.
  ~RegisteredParts() { g_partRegistry.clear(); }

 private:
  std::vector<PartRecord> records_;
};

// Returns the std::string that the call threw. An exception of another type passes through and
// fails the test.
std::string ThrownText(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::string& text) {
    return text;
  }
  return "(no text exception)";
}

// Parts referred to by renderers that the demo manager keeps until exit.
FakePart g_shared("e_shared");

TEST(PartRenderer, TwoRenderersOnOnePartShareItAndItsFirstUseTime) {
  RegisteredParts registered{&g_shared};
  // These are raw pointers because ownership moves to the demo manager below, while the test goes
  // on looking at both objects.
  auto* first = new CPartRenderer("r_first", "e_shared");
  auto* second = new CPartRenderer("r_second", "e_shared");
  EXPECT_EQ(g_shared.useCount, 2);
  ASSERT_EQ(first->parts, std::vector<DemoPart*>{&g_shared});
  EXPECT_EQ(second->parts, first->parts);
  EXPECT_EQ(first->partName, "e_shared");
  EXPECT_EQ(first->name, "r_first");

  for (CRenderer* renderer : {first, second}) {
    g_demoManager.AddRenderer(std::unique_ptr<CRenderer>(renderer));
    g_demoManager.FinalizeRenderer();
  }
  // The span added first starts later, so a start time of 5000 proves that the earliest use
  // counts, whichever renderer it belongs to and in whatever order it was added.
  const struct {
    DWORD start;
    const char* renderer;
  } spans[] = {{7000, "r_first"}, {5000, "r_second"}};
  for (const auto& span : spans) {
    g_demoManager.AddTransition(std::make_unique<CTransition>("t", span.start, span.start + 100));
    g_demoManager.AttachRenderer(span.renderer, true, true);
    g_demoManager.FinalizeTransition();
  }
  g_demoManager.BuildPartFirstUseTable();

  EXPECT_TRUE(first->prepare());
  EXPECT_TRUE(second->prepare());
  EXPECT_TRUE(first->prepare()) << "a second prepare appends nothing";
  EXPECT_EQ(first->partStartTimes, std::vector<DWORD>{5000});
  EXPECT_EQ(second->partStartTimes, std::vector<DWORD>{5000});

  // 7250 on the timeline less the part's first use at 5000 is 2250, although r_first itself only
  // appears at 7000.
  EXPECT_TRUE(first->update(7250));
  EXPECT_EQ(g_shared.lastUpdate, 2250);
}

TEST(PartRenderer, APartMissingFromTheFirstUseTableSeesTheTimelineTime) {
  FakePart lonely("e_lonely");
  RegisteredParts registered{&lonely};
  CPartRenderer renderer("r_lonely", "e_lonely");
  EXPECT_FALSE(renderer.update(10)) << "no start time before prepare";
  EXPECT_TRUE(renderer.prepare());
  // A part without an entry gets start time 0, so update passes the timeline time through
  // unchanged.
  EXPECT_EQ(renderer.partStartTimes, std::vector<DWORD>{0});
  EXPECT_TRUE(renderer.update(123456));
  EXPECT_EQ(lonely.lastUpdate, 123456);
}

TEST(PartRenderer, AnUnknownPartNameIsATextException) {
  FakePart part("e_blob1");
  RegisteredParts registered{&part};
  // Names must match exactly: another digit, other case, a trailing blank and an empty name all
  // fail, and none of them may raise the use count.
  for (const char* name : {"e_blob2", "E_BLOB1", "e_blob1 ", ""}) {
    EXPECT_EQ(ThrownText([&] { CPartRenderer("r_x", name); }),
              std::string("part name: ") + name + " not found in global list");
  }
  EXPECT_EQ(part.useCount, 0);
}

TEST(PartRenderer, RenderOpensASceneAndClosesItOnlyWhenThePartDrew) {
  FakePart part("e_draw");
  RegisteredParts registered{&part};
  CPartRenderer renderer("r_draw", "e_draw");
  EXPECT_FALSE(renderer.render(nullptr, nullptr, nullptr)) << "no device published";

  SceneRecordingDevice device;
  // The block has to exist before the device can be published through g_globalObject.
  ASSERT_TRUE(CreateSharedHostBlock());
  g_globalObject->device = &device;
  EXPECT_TRUE(renderer.render(nullptr, nullptr, nullptr));
  EXPECT_EQ(device.calls, (std::vector<std::string>{"BeginScene", "EndScene"}));

  device.calls.clear();
  part.renderResult = false;
  EXPECT_FALSE(renderer.render(nullptr, nullptr, nullptr));
  EXPECT_EQ(device.calls, std::vector<std::string>{"BeginScene"}) << "the scene stays open";
  // The block points at the local device, so it is released while that device still exists.
  ReleaseSharedHostBlock();
}

}  // namespace
