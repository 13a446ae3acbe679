// The procedural pictures the parts share.
#pragma once

#include "effects/common/Stage.h"

namespace effects {

// A round soft spot, white, alpha and colour falling off to the rim.
ComPtr<IDirect3DTexture8> GlowTexture(IDirect3DDevice8* device, UINT size);
// A studio-like environment for sphere mapping: a bright sky above, a warm
// horizon band and a dark floor, with two soft highlights.
ComPtr<IDirect3DTexture8> EnvironmentTexture(IDirect3DDevice8* device, UINT size,
                                             const D3DCOLORVALUE& sky, const D3DCOLORVALUE& horizon);

// Smooth value noise in 0..1, periodic with `period` cells, for textures.
float TileNoise(float x, float y, int period, unsigned seed);

}  // namespace effects
