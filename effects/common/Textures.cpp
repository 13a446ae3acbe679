#include "effects/common/Textures.h"

#include <algorithm>
#include <cmath>

#include "effects/common/Geometry.h"

namespace effects {
namespace {

float Hash(int x, int y, unsigned seed) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

float TileNoise(float x, float y, int period, unsigned seed) {
  // Into one period first, where the noise repeats anyway: the lattice
  // coordinates then always fit an int.
  const auto wrap = [period](float v) {
    if (!std::isfinite(v)) return 0.0f;
    v = std::fmod(v, static_cast<float>(period));
    return v < 0.0f ? v + static_cast<float>(period) : v;
  };
  x = wrap(x);
  y = wrap(y);
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = Smooth(x - static_cast<float>(x0));
  const float fy = Smooth(y - static_cast<float>(y0));
  auto at = [&](int ix, int iy) {
    return Hash(((ix % period) + period) % period, ((iy % period) + period) % period, seed);
  };
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
  return top + (bottom - top) * fy;
}

ComPtr<IDirect3DTexture8> GlowTexture(IDirect3DDevice8* device, UINT size) {
  return ProceduralTexture(device, size, [](float u, float v) {
    const float dx = u - 0.5f, dy = v - 0.5f;
    const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
    const float core = std::exp(-r * r * 18.0f);
    const float halo = std::pow(std::max(0.0f, 1.0f - r), 2.5f) * 0.55f;
    const float a = std::clamp(core + halo, 0.0f, 1.0f);
    return ColorFromValue({a, a, a, a});
  });
}

ComPtr<IDirect3DTexture8> EnvironmentTexture(IDirect3DDevice8* device, UINT size,
                                             const D3DCOLORVALUE& sky, const D3DCOLORVALUE& horizon) {
  return ProceduralTexture(device, size, [sky, horizon](float u, float v) {
    // (u, v) is a camera-space normal seen head-on: y up at v = 0.
    const float x = u * 2.0f - 1.0f, y = 1.0f - v * 2.0f;
    const float band = std::exp(-(y + 0.1f) * (y + 0.1f) * 10.0f);
    D3DCOLORVALUE c = Lerp({0.02f, 0.02f, 0.04f, 1}, sky, std::clamp(y * 0.8f + 0.5f, 0.0f, 1.0f));
    c = Lerp(c, horizon, band * 0.8f);
    auto spot = [&](float cx, float cy, float w) {
      const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      return std::exp(-d / w);
    };
    const float highlight = spot(-0.45f, 0.55f, 0.02f) * 1.2f + spot(0.6f, 0.3f, 0.05f) * 0.5f;
    c.r += highlight;
    c.g += highlight;
    c.b += highlight;
    c.a = 1.0f;
    return ColorFromValue(c);
  });
}

}  // namespace effects
