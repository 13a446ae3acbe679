// Runs both frame sources for a fixed number of frames and prints frames per
// second for each and the ratio of the device to the plain OpenGL loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench/device/scene.h"

namespace {

constexpr int kFrames = 200;

void RunFrames(benchmark::State& state, bench::FrameSource* source) {
  static std::map<bench::FrameSource*, bool> opened;
  if (!opened.count(source)) opened[source] = source->Open();
  if (!opened[source]) {
    state.SkipWithError("could not open the window and context");
    return;
  }
  source->Frame();  // first frame outside the timing: programs and buffers settle
  for (auto _ : state) source->Frame();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
}

void BM_DeviceFrames(benchmark::State& state) { RunFrames(state, bench::DeviceFrames()); }
void BM_OpenGLFrames(benchmark::State& state) { RunFrames(state, bench::OpenGLFrames()); }
BENCHMARK(BM_DeviceFrames)->Iterations(kFrames)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGLFrames)->Iterations(kFrames)->UseRealTime()->Unit(benchmark::kMillisecond);

// Keeps each run's frames per second for the summary line.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> fps;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto found = run.counters.find("fps");
      if (!run.error_occurred && found != run.counters.end()) {
        fps[run.run_name.function_name] = found->second.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("vblank_mode", "0", 0);  // Mesa: no waiting for vertical sync
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double device = reporter.fps["BM_DeviceFrames"];
  const double opengl = reporter.fps["BM_OpenGLFrames"];
  if (device <= 0 || opengl <= 0) {
    std::printf("device fps %.1f, OpenGL fps %.1f: no ratio\n", device, opengl);
    return 1;
  }
  std::printf("1024x768, %d blended full-screen quads: device %.1f fps, OpenGL %.1f fps, "
              "ratio device/OpenGL %.3f\n",
              bench::kQuads, device, opengl, device / opengl);
  return 0;
}
