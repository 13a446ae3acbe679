// What the chrome lettering reflects and stands on: a studio seen in the
// letters (a cool sky with two soft boxes, a bright horizon band, a dark
// floor), tiled vertically so that rolling it one whole turn sweeps the band
// across the letters and ends where it started; and a polished dark floor
// whose alpha lets a mirrored copy of the letters show through.
#pragma once

#include "effects/common/Stage.h"

namespace effects {

struct StudioColours {
  D3DCOLORVALUE sky, horizon, floor;
};

ComPtr<IDirect3DTexture8> StudioReflectionTexture(IDirect3DDevice8* device, UINT size, const StudioColours& colours);
ComPtr<IDirect3DTexture8> StudioFloorTexture(IDirect3DDevice8* device, UINT size, const D3DCOLORVALUE& floor);

// Reflection-vector lookup into the studio texture: camera-space reflection
// x across, y up the texture (scaled so the letters span part of it), rolled
// by `roll` turns.
RenderStateSet ChromeStates(IDirect3DBaseTexture8* studio, float roll);

}  // namespace effects
