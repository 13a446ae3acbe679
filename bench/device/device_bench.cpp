// Runs the frame sources in alternating rounds and prints frames per second
// for each and the ratios of the device to the plain OpenGL loops. A loaded
// machine drifts over seconds; alternating short rounds and taking the median
// of the per-round ratios keeps that drift out of the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/device/scene.h"

namespace {

constexpr int kRounds = 7;
constexpr int kFramesPerRound = 40;

struct Source {
  const char* name;
  bench::FrameSource* (*get)();
};
const Source kSources[] = {{"Device", bench::DeviceFrames},
                           {"OpenGL", bench::OpenGLFrames},
                           {"OpenGLThroughTexture", bench::OpenGLThroughTextureFrames}};

void RunFrames(benchmark::State& state, bench::FrameSource* source) {
  static std::map<bench::FrameSource*, bool> opened;
  if (!opened.count(source)) {
    opened[source] = source->Open();
    if (opened[source]) source->Frame();  // first frame outside the timing: programs and buffers settle
  }
  if (!opened[source]) {
    state.SkipWithError("could not open the window and context");
    return;
  }
  for (auto _ : state) source->Frame();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
}

// Keeps each run's frames per second, by source, in round order.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::vector<double>> fps;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto found = run.counters.find("fps");
      if (!run.error_occurred && found != run.counters.end()) {
        const std::string& name = run.run_name.function_name;
        fps[name.substr(0, name.find('/'))].push_back(found->second.value);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The device's frames per second over the reference's, round by round.
bool PrintRatio(const RatioReporter& reporter, const char* reference) {
  const auto device = reporter.fps.find("Device"), other = reporter.fps.find(reference);
  if (device == reporter.fps.end() || other == reporter.fps.end() || device->second.size() != other->second.size()) {
    std::printf("device/%s: no ratio (a source did not run)\n", reference);
    return false;
  }
  std::vector<double> ratios;
  for (std::size_t i = 0; i < device->second.size(); ++i) ratios.push_back(device->second[i] / other->second[i]);
  const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  std::printf("device %.1f fps, %s %.1f fps: ratio device/%s %.3f (median of %zu rounds, %.3f to %.3f)\n",
              Median(device->second), reference, Median(other->second), reference, Median(ratios),
              ratios.size(), *low, *high);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("vblank_mode", "0", 0);  // Mesa: no waiting for vertical sync
  benchmark::Initialize(&argc, argv);
  for (int round = 0; round < kRounds; ++round) {
    for (const Source& s : kSources) {
      benchmark::RegisterBenchmark((std::string(s.name) + "/round:" + std::to_string(round)).c_str(),
                                   [get = s.get](benchmark::State& state) { RunFrames(state, get()); })
          ->Iterations(kFramesPerRound)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("1024x768, %d blended full-screen quads:\n", bench::kQuads);
  const bool direct = PrintRatio(reporter, "OpenGL");
  const bool throughTexture = PrintRatio(reporter, "OpenGLThroughTexture");
  return direct && throughTexture ? 0 : 1;
}
