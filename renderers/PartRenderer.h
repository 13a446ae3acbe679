// The renderer that draws one effect part, inside a scene of its own.
#pragma once

#include <string>

#include "host/Renderer.h"

class CPartRenderer : public CRenderer {
 public:
  CPartRenderer(std::string rendererName, std::string partName);

  // BeginScene, the part's render, EndScene; a failing part leaves the scene
  // open and returns false. The part draws into whatever target, depth
  // surface and viewport are current, so the arguments are not used.
  bool render(IDirect3DSurface8* target, IDirect3DSurface8* depthStencil,
              const D3DVIEWPORT8* viewport) override;
  // Gives the part the time since its first use on the timeline.
  bool update(DWORD timeMs) override;
  bool prepare() override { return PrepareOnce(); }
};
