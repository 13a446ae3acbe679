#include "effects/engine/ChromeStudio.h"

#include <algorithm>
#include <cmath>

#include "effects/common/Geometry.h"
#include "effects/common/Textures.h"

namespace effects {

TexelChain StudioReflectionTexels(UINT size, const StudioColours& colours) {
  return ProceduralTexels(size, [colours](float u, float v) {
    // y runs from 1 at the top through the horizon at 0 to -1 at the bottom;
    // both ends are the same dark so that the texture tiles vertically.
    const float y = 1.0f - 2.0f * v, x = u * 2.0f - 1.0f;
    const D3DCOLORVALUE dark = {colours.floor.r * 0.25f, colours.floor.g * 0.25f, colours.floor.b * 0.25f, 1};
    const D3DCOLORVALUE glow = {colours.sky.r * 1.3f, colours.sky.g * 1.3f, colours.sky.b * 1.3f, 1};
    D3DCOLORVALUE c = y > 0 ? Lerp(glow, dark, std::pow(std::min(y * 1.4f, 1.0f), 0.6f))
                            : Lerp(colours.floor, dark, std::pow(std::min(-y * 2.0f, 1.0f), 0.4f));
    const float band = std::exp(-y * y * 400.0f) + 0.25f * std::exp(-y * y * 30.0f);
    c = Lerp(c, colours.horizon, std::min(band, 1.0f));
    // Two soft boxes up in the sky.
    auto box = [&](float cx, float cy, float w, float h) {
      const float dx = std::max(std::fabs(x - cx) - w, 0.0f), dy = std::max(std::fabs(y - cy) - h, 0.0f);
      return std::exp(-(dx * dx + dy * dy) * 900.0f);
    };
    const float light = box(-0.45f, 0.45f, 0.12f, 0.18f) + 0.7f * box(0.55f, 0.3f, 0.08f, 0.12f);
    c = {c.r + light, c.g + light, c.b + light, 1};
    return ColorFromValue(c);
  });
}

RenderStateSet ChromeStates(IDirect3DBaseTexture8* studio, float roll) {
  RenderStateSet set = LitStates(studio);
  set.addressU[0] = D3DTADDRESS_CLAMP;
  set.addressV[0] = D3DTADDRESS_WRAP;
  set.texCoordIndex[0] = D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR;
  set.texTransformFlags[0] = D3DTTFF_COUNT2;
  const // The letters' fronts face the camera from a little above the screen's
  // middle, so their reflections centre on a slightly raised horizon.
  constexpr float kScale = 2.2f, kHorizon = -0.01f;
  const D3DXMATRIX m(0.5f, 0, 0, 0, 0, -kScale, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f + kScale * kHorizon + roll, 0, 1);
  set.texTransform[0] = m;
  // The reflection times twice the tint (chrome gives back more than the
  // studio's mid-tones), then the lit colour added.
  set.colorArg1[0] = D3DTA_TEXTURE;
  set.colorArg2[0] = D3DTA_TFACTOR;
  set.SetColorOp(0, D3DTOP_MODULATE2X);
  set.colorArg1[1] = D3DTA_CURRENT;
  set.colorArg2[1] = D3DTA_DIFFUSE;
  set.SetColorOp(1, D3DTOP_ADD);
  set.alphaArg1[1] = D3DTA_CURRENT;
  set.SetAlphaOp(1, D3DTOP_SELECTARG1);
  return set;
}

}  // namespace effects
