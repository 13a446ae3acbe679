// The renderer interface: a named layer that draws one thing, attached by name
// to transitions. Slot order: destructor, render, update, prepare, preinit,
// deinit.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include <d3d8.h>

class COverlay;
class DemoPart;

class CRenderer {
 public:
  // Attaches the effect part called `partName` from the part registry; throws
  // the text exception "part name: <partName> not found in global list" when
  // there is none. Defined with the part registry (renderers/).
  CRenderer(std::string rendererName, std::string partName);
  // A renderer that draws no effect part.
  explicit CRenderer(std::string rendererName);
  CRenderer(const CRenderer&) = delete;
  CRenderer& operator=(const CRenderer&) = delete;
  // Does not destroy parts or overlays and leaves use counts alone.
  virtual ~CRenderer();

  // Draws the layer; `target`, `depthStencil` and `viewport` say where the
  // transition wants it. Each kind decides how far it honours them.
  virtual bool render(IDirect3DSurface8* target, IDirect3DSurface8* depthStencil,
                      const D3DVIEWPORT8* viewport) = 0;
  // Every frame before render, with the timeline time.
  virtual bool update(DWORD timeMs) = 0;
  // From the start of a transition that holds it; works once (PrepareOnce).
  virtual bool prepare() = 0;
  // Once at start-up: preinit of every overlay in `overlays`, false at the first false.
  virtual bool preinit();
  // Releases the parts: the last renderer of a part calls the part's deinit.
  virtual bool deinit();

  std::string partName;  // empty for renderers without a part
  std::string name;      // the demo manager finds renderers by it
  std::vector<DemoPart*> parts;            // not owned; zero or one
  std::vector<DWORD> partStartTimes;       // first-use time of each part, from prepare
  std::vector<COverlay*> overlays;         // not owned; empty in this system
  bool prepared = false;

 protected:
  // What every kind's prepare does: the first call records each part's
  // first-use time and prepares the overlays; later calls return true at once.
  bool PrepareOnce();
};
