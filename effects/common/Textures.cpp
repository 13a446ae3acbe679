/*
 * Computes square ARGB pictures on the CPU from a function of (u, v), and copies them into
 * Direct3D textures as a separate step. ProceduralTexels sizes the mip levels, then FillRows
 * shares their rows among the calling thread and a few helpers. Nothing touches the device until
 * TextureFromTexels, so a chain can be made early and uploaded once a device exists. The glow and
 * environment pictures are texel functions handed to this path, while TileNoise stands apart as a
 * building block for such functions.
 */
#include "effects/common/Textures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "effects/common/Geometry.h"
#include "sdk/UsableCores.h"

namespace effects {
namespace {

// Unsigned arithmetic wraps on overflow by definition, so a lattice point and seed give the same
// value on every call. The low 16 bits of the mix become a float from 0 to 1 inclusive.
float Hash(int x, int y, unsigned seed) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// The slope is zero at t = 0 and t = 1, so neighbouring noise cells meet without a crease.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Rows across every level, taken one at a time by the calling thread and a
// few helpers; each row is written by exactly one of them.
void FillRows(TexelChain& chain, const std::function<D3DCOLOR(float u, float v)>& texel) {
  struct Row {
    D3DCOLOR* texels;
    UINT edge, y;
  };
  // Rows hold raw pointers into the levels, which must not be resized until the threads are
  // joined.
  std::vector<Row> rows;
  for (std::size_t level = 0; level < chain.levels.size(); ++level) {
    const UINT edge = std::max<UINT>(1, chain.size >> level);
    for (UINT y = 0; y < edge; ++y) rows.push_back({chain.levels[level].data() + std::size_t{y} * edge, edge, y});
  }
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    // The atomic increment hands out each index once; a worker stops at its first index past the
    // end.
    for (std::size_t i = next++; i < rows.size(); i = next++) {
      const Row& row = rows[i];
      const float edge = static_cast<float>(row.edge);
      const float v = (static_cast<float>(row.y) + 0.5f) / edge;
      for (UINT x = 0; x < row.edge; ++x) row.texels[x] = texel((static_cast<float>(x) + 0.5f) / edge, v);
    }
  };
  constexpr std::size_t kRowsPerHelper = 64;  // below this a thread costs more than it saves
  // With four or more usable cores, a 256 texture has 511 rows, 511 / 64 = 7, capped at 3 helpers;
  // a 32 texture has 63 rows and gets none.
  const auto helpers = std::min<std::size_t>(std::min(UsableCores(), 4u) - 1, rows.size() / kRowsPerHelper);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  // The workers use `rows` and `next` on this stack frame, so they must finish before it goes.
  for (std::thread& thread : threads) thread.join();
}

}  // namespace

TexelChain ProceduralTexels(UINT size, const std::function<D3DCOLOR(float u, float v)>& texel) {
  TexelChain chain;
  chain.size = size;
  // Size 8 gives edges 8, 4, 2, 1; size 0 gives no levels. Halving rounds down just as `size >>
  // level` does, so the other loops agree on each edge.
  for (UINT edge = size; edge > 0; edge = edge == 1 ? 0 : edge / 2)
    chain.levels.emplace_back(static_cast<std::size_t>(edge) * edge);
  FillRows(chain, texel);
  return chain;
}

ComPtr<IDirect3DTexture8> TextureFromTexels(IDirect3DDevice8* device, const TexelChain& texels) {
  ComPtr<IDirect3DTexture8> texture;
  const auto levels = static_cast<UINT>(texels.levels.size());
  // Direct3D reads a level count of 0 as a request for a full chain, so an empty one is turned
  // away first.
  if (levels == 0 || FAILED(device->CreateTexture(texels.size, texels.size, levels, 0, D3DFMT_A8R8G8B8,
                                                  D3DPOOL_MANAGED, texture.Receive())))
    return {};
  for (UINT level = 0; level < levels; ++level) {
    D3DLOCKED_RECT rect{};
    if (FAILED(texture->LockRect(level, &rect, nullptr, 0))) return {};
    const UINT edge = std::max<UINT>(1, texels.size >> level);
    const std::size_t rowBytes = std::size_t{edge} * sizeof(D3DCOLOR);
    // Pitch may be wider than the row's own bytes, hence a copy per row.
    for (UINT y = 0; y < edge; ++y)
      std::memcpy(static_cast<BYTE*>(rect.pBits) + static_cast<std::ptrdiff_t>(y) * rect.Pitch,
                  texels.levels[level].data() + std::size_t{y} * edge, rowBytes);
    texture->UnlockRect(level);
  }
  return texture;
}

ComPtr<IDirect3DTexture8> ProceduralTexture(IDirect3DDevice8* device, UINT size,
                                            const std::function<D3DCOLOR(float u, float v)>& texel) {
  return TextureFromTexels(device, ProceduralTexels(size, texel));
}

// Blends the hashes of the four surrounding lattice points. `period` must be positive, since it is
// a divisor.
float TileNoise(float x, float y, int period, unsigned seed) {
  // Into one period first, where the noise repeats anyway: the lattice
  // coordinates then always fit an int. Texture callers are in it already,
  // and fmod would give them back unchanged; the same goes for the cells.
  const auto wrap = [period](float v) {
    if (v >= 0.0f && v < static_cast<float>(period)) return v;
    // fmod of an infinity is NaN, which has no valid conversion to int.
    if (!std::isfinite(v)) return 0.0f;
    v = std::fmod(v, static_cast<float>(period));
    return v < 0.0f ? v + static_cast<float>(period) : v;
  };
  // The right or lower neighbour can be `period` itself, which wraps to 0: with period 8, x = 7.5
  // blends cells 7 and 0, so the edges tile.
  const auto cell = [period](int i) { return i >= 0 && i < period ? i : ((i % period) + period) % period; };
  x = wrap(x);
  y = wrap(y);
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = Smooth(x - static_cast<float>(x0));
  const float fy = Smooth(y - static_cast<float>(y0));
  auto at = [&](int ix, int iy) { return Hash(cell(ix), cell(iy), seed); };
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
  return top + (bottom - top) * fy;
}

TexelChain GlowTexels(UINT size) {
  return ProceduralTexels(size, [](float u, float v) {
    const float dx = u - 0.5f, dy = v - 0.5f;
    const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
    const float core = std::exp(-r * r * 18.0f);
    // Corners reach r = 1.41; without the max, pow would take a negative base to a fractional
    // power and give NaN.
    const float halo = std::pow(std::max(0.0f, 1.0f - r), 2.5f) * 0.55f;
    const float a = std::clamp(core + halo, 0.0f, 1.0f);
    return ColorFromValue({a, a, a, a});
  });
}

TexelChain EnvironmentTexels(UINT size, const D3DCOLORVALUE& sky, const D3DCOLORVALUE& horizon) {
  return ProceduralTexels(size, [sky, horizon](float u, float v) {
    // (u, v) is a camera-space normal seen head-on: y up at v = 0.
    const float x = u * 2.0f - 1.0f, y = 1.0f - v * 2.0f;
    const float band = std::exp(-(y + 0.1f) * (y + 0.1f) * 10.0f);
    // Full sky from y = 0.625 up, full floor from y = -0.625 down.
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
