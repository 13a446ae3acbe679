// Still water at dusk, as the camera sees it: a mirror of what is drawn into
// a reflection texture (the sky, the sun and the banks turned upside down),
// blended with the water's own dark body by a Fresnel term, rocked by a few
// moving ripples and glittering in a streak below the sun.
//
// The surface is a grid on the water plane laid out around the camera every
// frame: fine close by and coarse far off, so that the ripples are sampled
// about evenly over the screen. Each vertex looks the reflection up through
// its rippled normal, as projective texture coordinates that the device
// divides per pixel.
#pragma once

#include <cstdint>
#include <vector>

#include <d3dx8.h>

#include "effects/common/Textures.h"
#include "sdk/ComPtr.h"
#include "sdk/RenderStateSet.h"

namespace effects {

struct WaterLook {
  float level;           // the water plane's height
  D3DCOLORVALUE body;    // seen looking straight down
  float fresnel;         // reflectance looking straight down, 0-1
  float ripple;          // how strongly the ripples tilt the mirror, 0 is a still mirror
  float glint;           // the brightness of the sun's streak
  D3DXVECTOR3 toSun;     // unit vector
  D3DCOLORVALUE sun;     // the streak's colour
};

class WaterSurface {
 public:
  // What needs no device (so on any thread): the grid and the glitter's texels.
  void Prepare(const WaterLook& look);
  // False when the glitter texture cannot be made.
  bool Create(IDirect3DDevice8* device);
  void Release() { glitter_.Reset(); }

  // Lays the grid out for the camera the device has now and colours it for
  // that view at `seconds`; `sunlight` (0-1) is how much of the sun reaches
  // the water, for the streak.
  void Update(IDirect3DDevice8* device, float seconds, float sunlight);
  // The stages that draw the surface with `reflection`, which holds the
  // mirrored scene drawn through the same view and projection; no fog yet.
  RenderStateSet States(IDirect3DBaseTexture8* reflection) const;
  void Draw(IDirect3DDevice8* device) const;

 private:
  struct WaterVertex {
    D3DXVECTOR3 position;
    D3DCOLOR diffuse;       // the body's colour; alpha: how much the mirror shows
    D3DCOLOR specular;      // alpha: the glitter's strength (the colour is unused)
    float s, t, q;          // where the reflection is looked up, before the divide
    float u, v;             // the glitter texture, in the water plane
  };
  static_assert(sizeof(WaterVertex) == 40, "the FVF layout: 3 floats, 2 colours, 3 + 2 floats");

  // How the rippled surface is tilted at (x, z): its normal.
  D3DXVECTOR3 RippledNormal(float x, float z, float distance) const;

  WaterLook look_{};
  float seconds_ = 0;
  std::vector<WaterVertex> vertices_;
  std::vector<std::uint16_t> indices_;
  TexelChain glitterTexels_;  // from Prepare until Create
  ComPtr<IDirect3DTexture8> glitter_;
};

}  // namespace effects
