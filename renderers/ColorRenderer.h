// The renderer that fills its whole target with one colour and resets the
// depth and stencil of the surface it is given.
#pragma once

#include <string>

#include "host/Renderer.h"

class CColorRenderer : public CRenderer {
 public:
  CColorRenderer(std::string rendererName, D3DCOLOR fillColor);

  // Selects `target` with `depthStencil` and clears both (colour, depth 1.0,
  // stencil 0). The target stays selected, so layers drawn after this one by
  // the same transition draw into it. The viewport is not used.
  bool render(IDirect3DSurface8* target, IDirect3DSurface8* depthStencil,
              const D3DVIEWPORT8* viewport) override;
  bool update(DWORD timeMs) override;
  bool prepare() override { return PrepareOnce(); }

  D3DCOLOR color;  // 0xAARRGGBB
};
