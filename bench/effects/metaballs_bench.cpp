// The drops' polygoniser at the show's sizes (five drops and seven drops on a
// 48-cell grid), one frame per iteration, over a second of motion. The
// reference, measured in the same run, evaluates the field at every grid
// point for every drop: what a plain grid costs before any surface is built.
// The budget for a frame's surface is 2 ms.
//
//   metaballs_bench
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "effects/common/Metaballs.h"

namespace {

constexpr int kCells = 48;
constexpr float kExtent = 4.6f;
constexpr float kThreshold = 0.3f;
constexpr int kFrames = 60;
constexpr int kRounds = 9;

// Drops circling the centre as the show moves them: apart, touching, merged.
std::vector<effects::MetaballSource> Drops(int count, int frame) {
  std::vector<effects::MetaballSource> drops;
  const float t = static_cast<float>(frame) / kFrames;
  for (int i = 0; i < count; ++i) {
    const float phase = static_cast<float>(i) / static_cast<float>(count) * 6.2831853f;
    const float angle = phase + t * 3.0f;
    const float r = 2.1f * (0.55f + 0.45f * std::sin(t * 6.2831853f + phase));
    drops.push_back({{std::cos(angle) * r, std::sin(angle * 2.0f) * r * 0.45f, std::sin(angle) * r},
                     1.65f * (0.75f + 0.5f * std::fabs(std::sin(phase * 0.8f + 1.0f))),
                     {1, 0.5f, 0.3f, 1}});
  }
  return drops;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Milliseconds per frame of one round of kFrames frames.
template <typename Frame>
double RoundMs(Frame frame) {
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < kFrames; ++f) frame(f);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

void Compare(int drops) {
  effects::MetaballField field(kCells, kExtent, kThreshold);
  effects::MeshData mesh;
  const int points = kCells + 1;
  const float step = 2.0f * kExtent / kCells;
  std::vector<float> values(static_cast<std::size_t>(points) * points * points);
  std::size_t triangles = 0;
  const auto surface = [&](int f) {
    field.Polygonise(Drops(drops, f), mesh, 60000, 480000);
    triangles = std::max(triangles, mesh.indices.size() / 3);
  };
  const auto reference = [&](int f) {
    const std::vector<effects::MetaballSource> sources = Drops(drops, f);
    std::size_t i = 0;
    for (int z = 0; z < points; ++z)
      for (int y = 0; y < points; ++y)
        for (int x = 0; x < points; ++x)
          values[i++] = effects::MetaballField::Value(
              sources, {-kExtent + static_cast<float>(x) * step, -kExtent + static_cast<float>(y) * step,
                        -kExtent + static_cast<float>(z) * step});
    volatile float sink = values[values.size() / 2];
    (void)sink;
  };
  // Alternating rounds, so that a machine shared with other work slows both alike.
  std::vector<double> surfaceMs, referenceMs, ratios;
  for (int round = 0; round < kRounds; ++round) {
    surfaceMs.push_back(RoundMs(surface));
    referenceMs.push_back(RoundMs(reference));
    ratios.push_back(surfaceMs.back() / referenceMs.back());
  }
  std::printf("%d drops on %d cells: surface %.3f ms/frame (budget 2 ms: %.2f of it), up to %zu triangles; "
              "full-grid field %.3f ms/frame; ratio surface/full-grid %.3f (median of %d rounds)\n",
              drops, kCells, Median(surfaceMs), Median(surfaceMs) / 2.0, triangles, Median(referenceMs),
              Median(ratios), kRounds);
}

}  // namespace

int main() {
  Compare(5);
  Compare(7);
  return 0;
}
