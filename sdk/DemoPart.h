// The effect part: the object a part library's CreatePart returns and the
// host drives. Host and libraries are built apart, so the slot order of the
// virtual table and the byte layout below are a binary contract:
//
//   offset  0  pointer to the virtual table
//   offset  8  28 bytes that belong to the library (the host never touches them)
//   offset 36  useCount: int32, renderers attached to the part
//   offset 40  name: three pointers (first character, end of the characters,
//              end of the storage), the characters followed by a zero byte
//
// Slots: 0 Destroy (the library's own; the host never calls it), 1 init,
// 2 update, 3 render, 4 deinit. There is deliberately no virtual destructor:
// it would occupy two slots in this ABI and move init. A library deletes its
// parts itself (from DeletePart, typically through Destroy).
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/SdkString.h"

class DemoPart {
 public:
  // Slot 0, the library's own: frees the part. Never called by the host.
  virtual void Destroy() = 0;
  // Slot 1: called once by the host right after creation; false stops start-up.
  virtual bool init() = 0;
  // Slot 2: milliseconds since the part's first use on the timeline.
  virtual bool update(std::int32_t timeMs) = 0;
  // Slot 3: draws, inside a scene that the calling renderer opened.
  virtual bool render() = 0;
  // Slot 4: called when the last renderer lets go of the part.
  virtual bool deinit() = 0;

  DemoPart(const DemoPart&) = delete;
  DemoPart& operator=(const DemoPart&) = delete;

 protected:
  DemoPart() = default;
  explicit DemoPart(const char* partName) : name(partName) {}
  ~DemoPart() = default;

  // Bytes 8..35 belong to the library, which may keep what it likes there.
  unsigned char librarySpace_[28] = {};

 public:
  std::int32_t useCount = 0;  // libraries start it at 0; the host only adds to it
  CSdkString name;

  friend struct DemoPartLayout;
};

// offsetof on a class with virtual functions is conditionally supported; g++
// and clang give the Itanium layout, which is the one the contract fixes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct DemoPartLayout {
  static constexpr std::size_t librarySpace = offsetof(DemoPart, librarySpace_);
  static constexpr std::size_t useCount = offsetof(DemoPart, useCount);
  static constexpr std::size_t name = offsetof(DemoPart, name);
};
#pragma GCC diagnostic pop
static_assert(sizeof(void*) == 8, "the contract is laid out for x86-64");
static_assert(DemoPartLayout::librarySpace == sizeof(void*), "vtable pointer first");
static_assert(DemoPartLayout::useCount == 36);
static_assert(DemoPartLayout::name == 40);
static_assert(sizeof(DemoPart) == 64);
