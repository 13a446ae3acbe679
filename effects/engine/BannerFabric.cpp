#include "effects/engine/BannerFabric.h"

#include <algorithm>
#include <cmath>

#include "effects/common/Geometry.h"
#include "effects/common/Textures.h"

namespace effects {
namespace {

constexpr float kThreads = 96.0f;  // threads across the texture

// 1 on a line of half-width `half` around `at`, softened over `soft`.
float Line(float x, float at, float half, float soft) {
  // Full up to `half` from the centre, zero from `half + soft` on; `soft` is a divisor and must
  // not be zero.
  return std::clamp((half + soft - std::fabs(x - at)) / soft, 0.0f, 1.0f);
}

D3DCOLORVALUE Weave(const BannerColours& c, float u, float v) {
  const float warpThread = 0.5f + 0.5f * std::sin(u * 2.0f * D3DX_PI * kThreads);
  const float weftThread = 0.5f + 0.5f * std::sin(v * 2.0f * D3DX_PI * kThreads);
  // Parity of the thread cells makes a checkerboard; an even kThreads keeps it unbroken where the
  // texture repeats.
  const bool over = (static_cast<int>(u * kThreads) + static_cast<int>(v * kThreads)) & 1;
  const D3DCOLORVALUE thread = over ? Lerp(c.warp, c.weft, weftThread * 0.35f) : Lerp(c.weft, c.warp, warpThread * 0.35f);
  // Broad vertical bands of a darker crimson give the folds something to bend.
  const float band = 0.85f + 0.15f * std::cos(u * 2.0f * D3DX_PI * 6.0f);
  return {thread.r * band, thread.g * band, thread.b * band, 1};
}

// How much gold covers (u, v): borders, the diamond lattice and a medallion.
float Gold(float u, float v) {
  const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
  float gold = std::max(Line(edge, 0.025f, 0.018f, 0.004f), Line(edge, 0.062f, 0.005f, 0.003f));
  // Holds the lattice back from the borders: none up to 0.08 from an edge, full from 0.084.
  const float inner = std::clamp((edge - 0.08f) / 0.004f, 0.0f, 1.0f);
  // Distances from the centre of one of 5 by 4 cells; their sum is 0 there and 0.5 at the middle
  // of a side, so 0.44 draws a closed diamond.
  const float du = std::fabs(std::fmod(u * 5.0f, 1.0f) - 0.5f), dv = std::fabs(std::fmod(v * 4.0f, 1.0f) - 0.5f);
  const float diamond = du + dv;
  gold = std::max(gold, inner * std::max(Line(diamond, 0.44f, 0.012f, 0.01f), Line(diamond, 0.0f, 0.05f, 0.012f)));
  // The medallion is round only on cloth 1.5 times as wide as high.
  const float x = (u - 0.5f) * 1.5f, y = v - 0.5f;
  const float radius = std::sqrt(x * x + y * y);
  const float medallion = std::max(Line(radius, 0.2f, 0.02f, 0.006f), Line(radius, 0.0f, 0.12f, 0.006f));
  return std::max(gold, medallion);
}

}  // namespace

TexelChain BannerFabricTexels(UINT size, const BannerColours& colours) {
  return ProceduralTexels(size, [colours](float u, float v) {
    const D3DCOLORVALUE cloth = Weave(colours, u, v);
    const float sheen = 0.8f + 0.2f * std::sin((u + v) * 2.0f * D3DX_PI * kThreads * 0.5f);
    const D3DCOLORVALUE gold = {colours.motif.r * sheen, colours.motif.g * sheen, colours.motif.b * sheen, 1};
    return ColorFromValue(Lerp(cloth, gold, Gold(u, v)));
  });
}

}  // namespace effects
