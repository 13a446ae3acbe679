// The transition: one timeline entry with a span of milliseconds, startMs to
// endMs inclusive, that draws its renderers and overlays. Concrete: every
// virtual operation has a default, and the kinds override some of them.
// Slot order: destructor, preinit, start, render, update, finish.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include <d3d8.h>

#include "sdk/ComPtr.h"

class COverlay;
class CRenderer;

class CTransition {
 public:
  CTransition(std::string transitionName, DWORD startTime, DWORD endTime);
  CTransition(const CTransition&) = delete;
  CTransition& operator=(const CTransition&) = delete;
  // Releases the captured surfaces; does not destroy renderers or overlays.
  virtual ~CTransition();

  // Once at start-up; false stops start-up with "error in <name>::preinit".
  virtual bool preinit();
  // When the span begins: captures the device's render target and depth
  // surface and prepares the overlays. Kinds run this first.
  virtual bool start();
  // Every frame while active, after all updates of the frame.
  virtual bool render();
  // Every frame while active, with the timeline time.
  virtual bool update(DWORD timeMs);
  // In the first frame after the span (or at exit if it never started).
  virtual bool finish();

  // Appends a renderer with its clear flags; the only way the three grow.
  void addRenderer(CRenderer* renderer, bool clearTargetFlag, bool clearDepthFlag);

  std::vector<CRenderer*> renderers;  // not owned, in attachment order
  std::vector<bool> clearTarget;      // per renderer: clear the colour target first
  std::vector<bool> clearDepth;       // per renderer: clear depth and stencil first
  std::vector<COverlay*> overlays;    // not owned; drawn after the renderers
  std::string name;                   // for messages only; may repeat
  DWORD startMs;
  DWORD endMs;
  DWORD lastTimeMs = 0;                         // the latest update's time (cross-fades)
  ComPtr<IDirect3DSurface8> savedTarget;  // from start
  ComPtr<IDirect3DSurface8> savedDepthStencil;
};
