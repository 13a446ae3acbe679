// What the chrome lettering reflects: a studio (a cool sky with two soft
// boxes, a bright horizon band, a dark floor), tiled vertically so that
// rolling it one whole turn sweeps the band across the letters and ends
// where it started.
#pragma once

#include "effects/common/Stage.h"
#include "effects/common/Textures.h"

namespace effects {

struct StudioColours {
  D3DCOLORVALUE sky, horizon, floor;
};

TexelChain StudioReflectionTexels(UINT size, const StudioColours& colours);

// Reflection-vector lookup into the studio texture: camera-space reflection
// x across, y up the texture (scaled so the letters span part of it), rolled
// by `roll` turns.
RenderStateSet ChromeStates(IDirect3DBaseTexture8* studio, float roll);

}  // namespace effects
