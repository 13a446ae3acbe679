// The banner's cloth: CPU time of one 60 Hz frame of simulation (two fixed
// steps), of a seek to the end of its section, and of the warm-up at init,
// at the show's sheet size. The reference is a bare pass of the same
// arithmetic (a square root and the corrections) over as many constraints as
// one frame relaxes, timed in the same run: frame_ratio says how far above
// that floor the simulation runs on this machine, frame_ms (wall clock) and
// frame_cpu_ms (this thread's CPU time) against the 2 ms budget.
//
//   cloth_bench [--benchmark_repetitions=9 --benchmark_report_aggregates_only=true]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "effects/engine/BannerMotion.h"

namespace {

// The shipped scene's sheet and weather.
constexpr int kColumns = 44, kRows = 29;
constexpr float kWidth = 6.4f, kHeight = 4.2f;
constexpr effects::BannerWeather kWeather{15.0f, 0.9f, 0.6f};
constexpr int kConstraintsPerParticle = 6, kIterations = 5, kStepsPerFrame = 2;

// This thread's CPU time: on a loaded machine the wall clock also counts the
// time other programs had the core.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ReferenceFrameSeconds() {
  const int count = (kColumns + 1) * (kRows + 1) * kConstraintsPerParticle * kIterations * kStepsPerFrame;
  std::vector<float> values(static_cast<std::size_t>(count) + 1, 1.5f);
  const auto t0 = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i + 1 < values.size(); ++i) {
    const float length = std::sqrt(values[i] * values[i] + values[i + 1] * values[i + 1]);
    values[i + 1] += (length - 1.0f) * 0.5f / length;
  }
  benchmark::DoNotOptimize(values.data());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Frame(benchmark::State& state) {
  effects::BannerMotion motion(kColumns, kRows, kWidth, kHeight, kWeather);
  double simulated = 0, simulatedCpu = 0, reference = 0;
  int frame = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = ThreadSeconds();
    motion.AdvanceTo(static_cast<float>(++frame % 780) / 60.0f);  // the section's 13 s, then again
    simulatedCpu += ThreadSeconds() - cpu0;
    simulated += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    reference += ReferenceFrameSeconds();
    benchmark::DoNotOptimize(motion.cloth().positions().data());
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = simulated / frames * 1e3;
  state.counters["frame_cpu_ms"] = simulatedCpu / frames * 1e3;
  state.counters["reference_ms"] = reference / frames * 1e3;
  state.counters["frame_ratio"] = simulated / reference;
}
BENCHMARK(Frame)->Unit(benchmark::kMillisecond)->UseRealTime();

void WarmUp(benchmark::State& state) {
  for (auto _ : state) {
    effects::BannerMotion motion(kColumns, kRows, kWidth, kHeight, kWeather);
    benchmark::DoNotOptimize(motion.cloth().positions().data());
  }
}
BENCHMARK(WarmUp)->Unit(benchmark::kMillisecond)->UseRealTime();

void SeekToFade(benchmark::State& state) {
  effects::BannerMotion motion(kColumns, kRows, kWidth, kHeight, kWeather);
  for (auto _ : state) {
    motion.AdvanceTo(11.0f);
    motion.AdvanceTo(0.0f);  // back to the start: the next seek steps all the way
  }
}
BENCHMARK(SeekToFade)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
