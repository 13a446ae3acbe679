// What start-up sets up before the timeline is built, on a real device, for
// tests of the objects that draw: a window and device of the given size, the
// shared host block with device, an in-memory file loader, a device manager
// that lends the device and a render-state manager, and the shared render
// targets.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "graphics/D3DHandler.h"
#include "graphics/RenderTargets.h"
#include "graphics/tests/GlDevice.h"
#include "testkit/MemoryLoader.h"
#include "parts/SharedHostBlock.h"
#include "sdk/StateManager.h"

class DrawingHost {
 public:
  DrawingHost(UINT width, UINT height) : gl(width, height) {
    if (!gl.device || !CreateSharedHostBlock()) return;
    handler_ = std::make_unique<CD3DHandler>();
    handler_->device = gl.device;
    handler_->creationWidth = width;
    handler_->creationHeight = height;
    stateManager = std::make_unique<CZt3_StateManager>(gl.device);
    *g_globalObject = GlobalObject{&loader, gl.device, handler_.get(), stateManager.get(), nullptr};
    ready_ = CreateRenderTargets();
  }
  ~DrawingHost() {
    ReleaseMaskTarget();
    ReleaseCrossFadeTarget();
    if (g_globalObject) *g_globalObject = GlobalObject{};
    ReleaseSharedHostBlock();
    if (handler_) handler_->device = nullptr;  // the GlDevice owns it
  }
  DrawingHost(const DrawingHost&) = delete;
  DrawingHost& operator=(const DrawingHost&) = delete;

  bool Ready() const { return ready_; }
  IDirect3DDevice8* Device() const { return gl.device; }

  // Fills the back buffer with one colour, depth 1.0, stencil 0.
  void Fill(D3DCOLOR color) const {
    gl.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, color, 1.0f, 0);
  }

  GlDevice gl;
  MemoryLoader loader;
  std::unique_ptr<CZt3_StateManager> stateManager;

 private:
  std::unique_ptr<CD3DHandler> handler_;
  bool ready_ = false;
};

#define REQUIRE_HOST(host) \
  ASSERT_TRUE((host).Ready()) << "no Direct3D device and render targets (is DISPLAY set?)"

// One channel (shift 0 blue, 8 green, 16 red) of a 0x00RRGGBB pixel.
inline int Channel(DWORD pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }
