// Prints, for each section of the soundtrack, its loudness and the levels of the two
// spectrum bands that make the overlay pictures pulse: brinefall_report FILE.wav
#include <kiss_fftr.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "content/music/Mastering.h"
#include "content/music/Score.h"
#include "content/music/WavFile.h"

namespace {

using namespace brinefall;

constexpr int kFftSize = 1024;  // 512 bands of 43 Hz, one analysis per 1024 samples

// With bands about 43 Hz apart, low covers roughly 430 to 820 Hz and high roughly 2150 to 2540 Hz.
struct BandLevels {
  double low, high;  // bands 10-19 and 50-59, summed and divided by 11
};

// One analysis frame: Hann window, magnitudes scaled so that a full-scale sine reads 1.0.
BandLevels Analyse(const Stereo& s, std::size_t first, kiss_fftr_cfg fft) {
  kiss_fft_scalar in[kFftSize];
  kiss_fft_cpx out[kFftSize / 2 + 1];
  for (int i = 0; i < kFftSize; ++i) {
    // Dividing by kFftSize rather than kFftSize - 1 makes the window periodic: it is zero at the
    // first sample and doesn't return to zero at the last.
    const double w = 0.5 - 0.5 * std::cos(2.0 * kPi * i / kFftSize);
    in[i] = static_cast<kiss_fft_scalar>(0.5 * (s.left[first + i] + s.right[first + i]) * w);
  }
  kiss_fftr(fft, in, out);
  // The real transform gives a full-scale sine a magnitude of N / 2, and the window halves that to
  // N / 4 = 256, hence the factor 4 / N.
  auto band = [&](int from) {
    double sum = 0.0;
    for (int b = from; b < from + 10; ++b)
      sum += std::hypot(out[b].r, out[b].i) * 4.0 / kFftSize;
    return sum / 11.0;
  };
  return {band(10), band(50)};
}

// Takes the values by copy, so sorting leaves the caller's order alone. The index is rounded down
// without interpolation: for 6 values and p = 0.9 it is 4, the fifth smallest.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: brinefall_report FILE.wav\n");
    return 2;
  }
  Stereo song;
  if (!ReadWav(argv[1], song)) {
    std::fprintf(stderr, "brinefall_report: %s is not a 16-bit stereo 44.1 kHz WAV file\n", argv[1]);
    return 1;
  }
  // With no memory passed in, kiss_fftr_alloc allocates the plan itself, and the holder frees it.
  // The 0 selects the forward transform; one plan serves all sections.
  std::unique_ptr<std::remove_pointer_t<kiss_fftr_cfg>, decltype(&kiss_fftr_free)> fft(
      kiss_fftr_alloc(kFftSize, 0, nullptr, nullptr), kiss_fftr_free);
  const double length = static_cast<double>(song.frames()) / kSampleRate;
  std::printf("%7s %7s %8s %21s %21s\n", "from s", "to s", "LUFS", "bands 10-19 mean/p90",
              "bands 50-59 mean/p90");
  for (std::size_t k = 0; k < std::size(kSectionStarts); ++k) {
    const double from = kSectionStarts[k];
    // The last section has no successor, so it runs to the end of the song.
    const double to = k + 1 < std::size(kSectionStarts) ? kSectionStarts[k + 1] : length;
    // Each section is copied into a signal of its own so that its loudness is measured without its
    // neighbours.
    Stereo part(ToFrame(to) - ToFrame(from));
    std::copy_n(song.left.begin() + ToFrame(from), part.frames(), part.left.begin());
    std::copy_n(song.right.begin() + ToFrame(from), part.frames(), part.right.begin());
    std::vector<double> low, high;
    // Frames don't overlap, and a tail shorter than one frame is skipped: 2500 samples give two
    // analyses and leave 452 out.
    for (std::size_t at = 0; at + kFftSize <= part.frames(); at += kFftSize) {
      const BandLevels levels = Analyse(part, at, fft.get());
      low.push_back(levels.low);
      high.push_back(levels.high);
    }
    double lowMean = 0.0, highMean = 0.0;
    for (std::size_t i = 0; i < low.size(); ++i) lowMean += low[i], highMean += high[i];
    // A section too short for one frame has no values; dividing by at least 1 prints 0 instead of
    // NaN.
    lowMean /= std::max<std::size_t>(1, low.size());
    highMean /= std::max<std::size_t>(1, high.size());
    std::printf("%7.1f %7.1f %8.1f %10.4f %10.4f %10.4f %10.4f\n", from, to, IntegratedLoudness(part),
                lowMean, Percentile(low, 0.9), highMean, Percentile(high, 0.9));
  }
  std::printf("whole: %.2f LUFS integrated, true peak %.2f dBFS\n", IntegratedLoudness(song),
              TruePeakDb(song));
  return 0;
}
