/*
 * Sets up the shared block, then a hidden window with its device, then the state manager, stopping
 * at the first that fails, and takes them down in the destructor.
 */
#include "tools/common/PartHost.h"

namespace tools {

PartHost::PartHost(UINT width, UINT height) {
  mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(GlobalObject),
                                kGlobalObjectName);
  block_ = static_cast<GlobalObject*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(GlobalObject)));
  if (block_ == nullptr) return;
  testkit::TestDeviceOptions options;
  options.visible = false;
  device_ = testkit::OpenTestDevice(width, height, options);
  if (!device_) return;
  states_ = std::make_unique<CZt3_StateManager>(device_.device);
}

void PartHost::Publish(CFileLoader* loader, CResourceRegistry* registry) {
  if (block_ != nullptr) *block_ = {loader, device_.device, nullptr, states_.get(), registry};
}

PartHost::~PartHost() {
  // Emptied while still mapped and before the objects go, so the block is not left pointing at a
  // destroyed device or state manager.
  if (block_ != nullptr) *block_ = {};
  states_.reset();
  device_ = {};
  if (block_ != nullptr) UnmapViewOfFile(block_);
  if (mapping_ != nullptr) CloseHandle(mapping_);
}

}  // namespace tools
