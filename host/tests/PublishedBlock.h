// Publishes objects in a shared host block for the length of a test, as
// start-up does, so that code which finds the block by name sees them.
#pragma once

#include <windows.h>

#include "sdk/GlobalObject.h"

class PublishedBlock {
 public:
  PublishedBlock()
      : mapping_(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(GlobalObject),
                                    kGlobalObjectName)),
        block_(static_cast<GlobalObject*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0))) {}
  ~PublishedBlock() {
    if (block_) UnmapViewOfFile(block_);
    if (mapping_) CloseHandle(mapping_);
  }
  PublishedBlock(const PublishedBlock&) = delete;
  PublishedBlock& operator=(const PublishedBlock&) = delete;

  // Null when the block could not be created.
  GlobalObject* operator->() const { return block_; }
  explicit operator bool() const { return block_ != nullptr; }

 private:
  HANDLE mapping_;
  GlobalObject* block_;
};
