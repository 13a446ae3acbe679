// The overlay interface: a named picture drawn over a transition's renderers.
// Slot order: destructor, render, update, prepare, preinit.
#pragma once

#include <string>
#include <utility>

#include <windows.h>

#include <d3d8.h>

class COverlay {
 public:
  explicit COverlay(std::string overlayName) : name(std::move(overlayName)) {}
  COverlay(const COverlay&) = delete;
  COverlay& operator=(const COverlay&) = delete;
  virtual ~COverlay() = default;

  // Every frame while a transition that holds it is active, after its renderers.
  virtual bool render(IDirect3DSurface8* target, IDirect3DSurface8* depthStencil, DWORD width,
                      DWORD height) = 0;
  // Every frame while active, with the timeline time.
  virtual bool update(DWORD timeMs) = 0;
  // From the start of a transition (or renderer) that holds it.
  virtual bool prepare() = 0;
  // From the preinit of a renderer that holds it.
  virtual bool preinit() = 0;

  std::string name;  // the demo manager finds overlays by it
};
