#include "tools/capture/BenchReport.h"

#include <algorithm>
#include <set>

#include "tools/capture/GlFloor.h"

namespace capture {

namespace {

constexpr int kFloorFrames = 60;

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t i = std::min(values.size() - 1, std::size_t(fraction * double(values.size() - 1) + 0.5));
  return values[i];
}

// Full-screen layers drawn at `timeMs`: those of every section running then.
int LayersAt(const std::vector<Section>& sections, std::uint32_t timeMs) {
  int layers = 0;
  for (const Section& s : sections)
    if (s.startMs <= timeMs && timeMs <= s.endMs) layers += s.layers;
  return std::max(layers, 1);
}

}  // namespace

void PrintBenchReport(const CaptureResult& result, std::FILE* out) {
  struct Row {
    const Section* section;
    std::vector<double> times;
    int layers;
  };
  std::vector<Row> rows;
  std::set<int> passCounts;
  for (const Section& s : result.sections) {
    Row row{&s, {}, 1};
    std::vector<double> layers;
    for (const FrameTiming& f : result.timings) {
      if (f.timeMs < s.startMs || f.timeMs > s.endMs) continue;
      row.times.push_back(f.seconds);
      layers.push_back(LayersAt(result.sections, f.timeMs));
    }
    if (row.times.empty()) continue;
    row.layers = int(Percentile(layers, 0.5));
    passCounts.insert(row.layers);
    rows.push_back(std::move(row));
  }
  const std::map<int, double> floor =
      MeasureFloor(result.renderSize, std::vector<int>(passCounts.begin(), passCounts.end()), kFloorFrames);

  std::fprintf(out, "bench at %dx%d, %zu frames\n", result.renderSize.width, result.renderSize.height,
               result.timings.size());
  std::fprintf(out, "%-22s %15s %6s %9s %9s %6s %9s %7s\n", "section", "span (ms)", "frames", "median", "p99",
               "passes", "floor", "ratio");
  for (const Row& row : rows) {
    const double median = Percentile(row.times, 0.5), p99 = Percentile(row.times, 0.99);
    const auto f = floor.find(row.layers);
    const double floorMs = f != floor.end() ? f->second * 1e3 : 0.0;
    char span[32];
    std::snprintf(span, sizeof span, "%u-%u", row.section->startMs, row.section->endMs);
    std::fprintf(out, "%-22s %15s %6zu %7.2fms %7.2fms %6d %7.2fms %6.1fx\n", row.section->name.c_str(), span,
                 row.times.size(), median * 1e3, p99 * 1e3, row.layers, floorMs,
                 floorMs > 0 ? median * 1e3 / floorMs : 0.0);
  }
  const StartupTimes& s = result.startup;
  const double rest = std::max(0.0, s.total - s.archive - s.textures - s.parts);
  std::fprintf(out, "start-up %.3f s: archive %.3f s, textures %.3f s, parts %.3f s, the rest %.3f s\n", s.total,
               s.archive, s.textures, s.parts, rest);
}

}  // namespace capture
