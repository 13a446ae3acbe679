/*
 * Checks the binary layout of DemoPart as a separately built library would see it, through raw
 * vtable slots and byte offsets instead of member names. A recording subclass shows which
 * operation a slot reached.
 */
#include "sdk/DemoPart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Records which of its operations ran, so that a call through a raw vtable
// slot can be told apart from every other slot.
class RecordingPart final : public DemoPart {
 public:
  RecordingPart() : DemoPart("e_record") {}
  // Only records, so the part on the test's stack survives the call.
  void Destroy() override { calls += "Destroy "; }
  bool init() override { calls += "init "; return true; }
  bool update(std::int32_t timeMs) override {
    calls += "update(" + std::to_string(timeMs) + ") ";
    return true;
  }
  bool render() override { calls += "render "; return true; }
  bool deinit() override { calls += "deinit "; return true; }
  std::string calls;
};

using VoidSlot = void (*)(DemoPart*);
using BoolSlot = bool (*)(DemoPart*);
using UpdateSlot = bool (*)(DemoPart*, std::int32_t);

// Reads the object's first pointer, where the vtable pointer sits.
void* const* VtableOf(DemoPart* part) { return *reinterpret_cast<void* const* const*>(part); }

TEST(DemoPart, OperationsSitInSlotsZeroToFour) {
  RecordingPart part;
  void* const* slots = VtableOf(&part);
  // Passing the part as an ordinary first argument relies on the platform handing over `this` in
  // the same way.
  reinterpret_cast<VoidSlot>(slots[0])(&part);
  EXPECT_TRUE(reinterpret_cast<BoolSlot>(slots[1])(&part));
  // A negative time shows that the argument arrives with its sign.
  EXPECT_TRUE(reinterpret_cast<UpdateSlot>(slots[2])(&part, -7));
  EXPECT_TRUE(reinterpret_cast<BoolSlot>(slots[3])(&part));
  EXPECT_TRUE(reinterpret_cast<BoolSlot>(slots[4])(&part));
  EXPECT_EQ(part.calls, "Destroy init update(-7) render deinit ");
}

TEST(DemoPart, MembersSitAtTheirFixedOffsets) {
  RecordingPart part;
  part.useCount = 0x12345678;
  const auto* bytes = reinterpret_cast<const unsigned char*>(static_cast<DemoPart*>(&part));

  std::int32_t useCount = 0;
  std::memcpy(&useCount, bytes + 36, sizeof useCount);
  EXPECT_EQ(useCount, 0x12345678);

  const char* name[3] = {};
  std::memcpy(name, bytes + 40, sizeof name);
  // Stops the test before a string is built from a null pointer.
  ASSERT_NE(name[0], nullptr);
  EXPECT_EQ(std::string(name[0], name[1]), "e_record");
  EXPECT_EQ(*name[1], '\0');
  // Room for the terminating zero: at least 9 bytes for these 8 characters.
  EXPECT_GE(name[2], name[1] + 1);
}

}  // namespace
