// The host's services for effect parts run outside the show (tools and tests):
// the shared host block, a window with a windowed device on it, the render-state
// manager, and whatever loader and registry the caller publishes.
#pragma once

#include <memory>

#include <d3d8.h>
#include <windows.h>

#include "sdk/GlobalObject.h"
#include "sdk/StateManager.h"
#include "testkit/TestDevice.h"

namespace tools {

class PartHost {
 public:
  // A lockable back buffer of width x height; ok() tells whether it worked.
  PartHost(UINT width, UINT height);
  ~PartHost();
  PartHost(const PartHost&) = delete;
  PartHost& operator=(const PartHost&) = delete;

  bool ok() const { return device_.device != nullptr; }
  IDirect3DDevice8* device() const { return device_.device; }
  // Fills the block's slots: the loader and registry given, this device and state manager.
  void Publish(CFileLoader* loader, CResourceRegistry* registry);

 private:
  HANDLE mapping_ = nullptr;
  GlobalObject* block_ = nullptr;
  testkit::TestDevice device_;
  std::unique_ptr<CZt3_StateManager> states_;
};

}  // namespace tools
