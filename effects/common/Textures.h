// The procedural pictures the parts share.
#pragma once

#include <functional>
#include <vector>

#include "effects/common/Stage.h"

namespace effects {

// The texels of a square A8R8G8B8 texture with a full mip chain, made
// without the device (so on any thread).
struct TexelChain {
  UINT size = 0;
  std::vector<std::vector<D3DCOLOR>> levels;  // level i: max(1, size >> i) square, rows top first
};

// Each level sampled from `texel(u, v)` at its own resolution (u, v at texel
// centres, 0..1). The texels are computed on a few threads at once, so
// `texel` must be safe to call from several threads (a pure function of u and v).
TexelChain ProceduralTexels(UINT size, const std::function<D3DCOLOR(float u, float v)>& texel);
// The texture holding `texels`; null when the device cannot make it.
ComPtr<IDirect3DTexture8> TextureFromTexels(IDirect3DDevice8* device, const TexelChain& texels);
// The two at once.
ComPtr<IDirect3DTexture8> ProceduralTexture(IDirect3DDevice8* device, UINT size,
                                            const std::function<D3DCOLOR(float u, float v)>& texel);

// A round soft spot, white, alpha and colour falling off to the rim.
TexelChain GlowTexels(UINT size);
// A studio-like environment for sphere mapping: a bright sky above, a warm
// horizon band and a dark floor, with two soft highlights.
TexelChain EnvironmentTexels(UINT size, const D3DCOLORVALUE& sky, const D3DCOLORVALUE& horizon);

// Smooth value noise in 0..1, periodic with `period` cells, for textures.
float TileNoise(float x, float y, int period, unsigned seed);

}  // namespace effects
