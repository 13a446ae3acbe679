#include "tools/capture/BenchReport.h"

#include <algorithm>
#include <string>

namespace capture {

namespace {

// Takes the nearest rank without interpolating, on its own sorted copy. With 4 values, 0.5 gives
// 0.5 * 3 + 0.5 = 2, the third smallest; with 10, 0.99 gives 9.41, cut to 9, the largest.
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
  std::vector<double> times, cpu, passes, triangles, floor;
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
      // Both ends are inclusive, so a frame exactly on the boundary of two adjoining sections
      // counts in both.
      if (f.timeMs < s.startMs || f.timeMs > s.endMs) continue;
      switch (f.kind) {
        case FrameTiming::Kind::Floor:
          row.floor.push_back(f.seconds);
          break;
        case FrameTiming::Kind::Show:
          row.times.push_back(f.seconds);
          row.cpu.push_back(f.cpuSeconds);
          [[fallthrough]];
        // A frame drawn right after a floor frame adds its work counts but not its times, which
        // are not comparable with the others.
        case FrameTiming::Kind::AfterFloor:
          // A count still at -1 never arrived; letting it in would pull the median down.
          if (f.passes >= 0) row.passes.push_back(f.passes);
          if (f.triangles >= 0) row.triangles.push_back(f.triangles);
          break;
      }
    }
    if (row.times.empty()) continue;
    rows.push_back(std::move(row));
  }
  return rows;
}

// The show's frames: neither floor frames nor the present that reports the end.
std::vector<const FrameTiming*> ShowFrames(const std::vector<FrameTiming>& timings, std::uint32_t showEndMs) {
  std::vector<const FrameTiming*> frames;
  for (const FrameTiming& f : timings) {
    if (f.kind != FrameTiming::Kind::Floor && f.timeMs <= showEndMs) frames.push_back(&f);
  }
  return frames;
}

// The longest frame, the frame with the most work on the drawing thread
// (where drivers build what a new state combination needs; this one stays
// readable when other programs load the machine), and the slowest few with
// their times on the timeline, slowest first.
void PrintSlowestFrames(std::vector<const FrameTiming*> frames, std::FILE* out) {
  if (frames.empty()) return;
  const FrameTiming* busiest = *std::max_element(
      frames.begin(), frames.end(), [](const FrameTiming* a, const FrameTiming* b) { return a->cpuSeconds < b->cpuSeconds; });
  constexpr std::size_t kListed = 8;
  const std::size_t listed = std::min(kListed, frames.size());
  std::partial_sort(frames.begin(), frames.begin() + std::ptrdiff_t(listed), frames.end(),
                    [](const FrameTiming* a, const FrameTiming* b) {
                      return a->seconds != b->seconds ? a->seconds > b->seconds : a < b;  // the earlier of equals
                    });
  std::fprintf(out, "worst frame: %.2fms, shown at %u ms; most main-thread time: %.2fms, at %u ms\n",
               frames[0]->seconds * 1e3, frames[0]->timeMs, busiest->cpuSeconds * 1e3, busiest->timeMs);
  std::fprintf(out, "slowest frames (ms at ms, main ms):");
  for (std::size_t i = 0; i < listed; ++i) {
    std::fprintf(out, " %.1f at %u (%.1f)", frames[i]->seconds * 1e3, frames[i]->timeMs, frames[i]->cpuSeconds * 1e3);
  }
  std::fprintf(out, "\n");
}

}  // namespace

void PrintBenchReport(const CaptureResult& result, std::FILE* out) {
  const std::vector<Row> rows = RowsOf(result);
  // The present in which the show reports its end draws nothing new.
  std::uint32_t showEndMs = 0;
  for (const Section& s : result.sections) showEndMs = std::max(showEndMs, s.endMs);
  const std::vector<const FrameTiming*> frames = ShowFrames(result.timings, showEndMs);
  std::fprintf(out,
               "bench at %dx%d, %zu frames; median, p99: frame times; main: the drawing thread's CPU time per\n"
               "frame (median); passes, triangles: full-screen passes drawn and primitives submitted (medians);\n"
               "floor: median of plain OpenGL frames with that work, drawn between the show's frames and\n"
               "presented the same way; ratio: median / floor\n",
               result.renderSize.width, result.renderSize.height, frames.size());
  std::fprintf(out, "%-22s %15s %6s %9s %9s %9s %6s %9s %9s %7s\n", "section", "span (ms)", "frames", "median",
               "p99", "main", "passes", "triangles", "floor", "ratio");
  bool anyFloor = false;
  for (const Row& row : rows) {
    const double median = Percentile(row.times, 0.5), p99 = Percentile(row.times, 0.99);
    const double floorMs = Percentile(row.floor, 0.5) * 1e3;
    anyFloor = anyFloor || !row.floor.empty();
    const std::string name = row.entries > 1 ? row.name + " x" + std::to_string(row.entries) : row.name;
    char span[32];
    std::snprintf(span, sizeof span, "%u-%u", row.startMs, row.endMs);
    std::fprintf(out, "%-22s %15s %6zu %7.2fms %7.2fms %7.2fms %6.1f %9.0f %7.2fms %6.2fx\n", name.c_str(), span,
                 row.times.size(), median * 1e3, p99 * 1e3, Percentile(row.cpu, 0.5) * 1e3,
                 Percentile(row.passes, 0.5), Percentile(row.triangles, 0.5), floorMs,
                 floorMs > 0 ? median * 1e3 / floorMs : 0.0);
  }
  if (!anyFloor) std::fprintf(out, "floor: no OpenGL 3.3 context for the plain frames\n");
  PrintSlowestFrames(frames, out);
  PrintStartupSplit(result.startup, out);
}

}  // namespace capture
