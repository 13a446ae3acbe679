#include "tools/capture/BenchReport.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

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

// The frames of one span of the timeline. Entries with the same name and
// span (the intro's six text lines) time the same frames and share a row.
struct Row {
  std::string name;
  std::uint32_t startMs = 0, endMs = 0;
  int entries = 1;
  std::vector<double> times, passes;
  int floorPasses = 1;  // the measured passes, rounded, at least one
};

std::vector<Row> RowsOf(const CaptureResult& result) {
  std::vector<Row> rows;
  for (const Section& s : result.sections) {
    const auto same = std::find_if(rows.begin(), rows.end(), [&](const Row& r) {
      return r.name == s.name && r.startMs == s.startMs && r.endMs == s.endMs;
    });
    if (same != rows.end()) {
      ++same->entries;
      continue;
    }
    Row row;
    row.name = s.name;
    row.startMs = s.startMs;
    row.endMs = s.endMs;
    for (const FrameTiming& f : result.timings) {
      if (f.timeMs < s.startMs || f.timeMs > s.endMs) continue;
      row.times.push_back(f.seconds);
      if (f.passes >= 0) row.passes.push_back(f.passes);
    }
    if (row.times.empty()) continue;
    row.floorPasses = std::max(1, int(std::lround(Percentile(row.passes, 0.5))));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

void PrintBenchReport(const CaptureResult& result, std::FILE* out) {
  const std::vector<Row> rows = RowsOf(result);
  std::set<int> passCounts;
  for (const Row& row : rows) passCounts.insert(row.floorPasses);
  const std::map<int, double> floor =
      MeasureFloor(result.renderSize, std::vector<int>(passCounts.begin(), passCounts.end()), kFloorFrames);

  // The present in which the show reports its end draws nothing new.
  std::uint32_t showEndMs = 0;
  for (const Section& s : result.sections) showEndMs = std::max(showEndMs, s.endMs);
  const auto frames = std::count_if(result.timings.begin(), result.timings.end(),
                                    [&](const FrameTiming& f) { return f.timeMs <= showEndMs; });
  std::fprintf(out, "bench at %dx%d, %td frames; passes: full-screen passes drawn (median), floor: a plain\n"
               "OpenGL loop of that many passes (rounded, at least one) at the same size, ratio: median / floor\n",
               result.renderSize.width, result.renderSize.height, frames);
  std::fprintf(out, "%-22s %15s %6s %9s %9s %6s %9s %7s\n", "section", "span (ms)", "frames", "median", "p99",
               "passes", "floor", "ratio");
  for (const Row& row : rows) {
    const double median = Percentile(row.times, 0.5), p99 = Percentile(row.times, 0.99);
    const auto f = floor.find(row.floorPasses);
    const double floorMs = f != floor.end() ? f->second * 1e3 : 0.0;
    const std::string name = row.entries > 1 ? row.name + " x" + std::to_string(row.entries) : row.name;
    char span[32];
    std::snprintf(span, sizeof span, "%u-%u", row.startMs, row.endMs);
    std::fprintf(out, "%-22s %15s %6zu %7.2fms %7.2fms %6.1f %7.2fms %6.1fx\n", name.c_str(), span,
                 row.times.size(), median * 1e3, p99 * 1e3, Percentile(row.passes, 0.5), floorMs,
                 floorMs > 0 ? median * 1e3 / floorMs : 0.0);
  }
  if (floor.empty()) std::fprintf(out, "floor: no OpenGL 3.3 context for the plain loop\n");
  PrintStartupSplit(result.startup, out);
}

}  // namespace capture
