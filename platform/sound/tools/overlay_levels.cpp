// Plays an MP3 through the sound layer's virtual output at a fixed frame rate
// and reports, per section of the show, the grey level that each music-driven
// overlay picture would reach: the band sums, the ten-frame mean and the gain
// of the overlays, applied to the spectrum the layer publishes.
//   overlay_levels <file.mp3> [frames-per-second]
#include <fmod.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sound_output.h"

namespace {

// The overlays' bands and gain, and the show's section boundaries in seconds.
struct Band {
  const char* name;
  // The end bin is not included: 10 to 20 sums bins 10 to 19.
  int firstBin, endBin;
};
constexpr Band kBands[] = {{"p_overlay1", 10, 20}, {"p_overlay2", 50, 60}};
constexpr float kGain = 300.0f;
// Eleven boundaries make ten sections. The huge last value closes the final section, so that every
// time in a show finds one.
constexpr double kSections[] = {0, 22.5, 45, 53.5, 84, 106, 127, 161.1, 188, 199, 1e9};

// Turns successive spectra into grey levels for one overlay, keeping the last ten band levels in a
// ring. Next advances the ring, so it has to be called exactly once per picture frame. The ring
// starts at zero, so a sudden sound takes ten frames to reach its full grey.
class OverlayLevel {
 public:
  explicit OverlayLevel(Band band) : band_(band) {}
  int Next(const float* spectrum) {
    float x = 0.0f;
    for (int k = band_.firstBin; k < band_.endBin; ++k) x += spectrum[k];
    levels_[index_] = x / float(band_.endBin - band_.firstBin + 1);
    index_ = (index_ + 1) % 10;
    float mean = 0.0f;
    for (float level : levels_) mean += level;
    // The variable holds the sum of ten levels here, and 0.1 makes it the mean. A mean of 0.5
    // gives grey 150; anything above 0.85 is cut to 255.
    return int(std::clamp(mean * 0.1f * kGain, 0.0f, 255.0f));
  }

 private:
  Band band_;
  std::array<float, 10> levels_{};
  int index_ = 0;
};

struct Stats {
  std::vector<int> greys;
  void Print(const char* label) {
    // Also protects the percentile index below, where size() - 1 would wrap round for an empty
    // list.
    if (greys.empty()) return;
    std::vector<int> s = greys;
    std::sort(s.begin(), s.end());
    // Takes the sample at the rounded-down rank without interpolating: with 11 values, p50 is
    // index 5.
    auto at = [&](double q) { return s[std::size_t(q * double(s.size() - 1))]; };
    auto share = [&](auto pred) { return 100.0 * double(std::count_if(s.begin(), s.end(), pred)) / double(s.size()); };
    std::printf("  %-12s p10 %3d  p50 %3d  p90 %3d  max %3d  >100 %5.1f%%  <20 %5.1f%%  =255 %5.1f%%\n", label,
                at(0.1), at(0.5), at(0.9), s.back(), share([](int g) { return g > 100; }),
                share([](int g) { return g < 20; }), share([](int g) { return g == 255; }));
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return std::fprintf(stderr, "usage: overlay_levels <file.mp3> [fps]\n"), 2;
  const int fps = argc > 2 ? std::atoi(argv[2]) : 60;
  // Chosen before FSOUND_Init, so that the library starts on the virtual output and no sound
  // device is needed.
  zek::sound::UseVirtualOutput(true);
  if (!FSOUND_Init(44100, 32, 0)) return std::fprintf(stderr, "init failed: %d\n", FSOUND_GetError()), 1;
  FSOUND_STREAM* stream = FSOUND_Stream_OpenFile(argv[1], 0, 0);
  if (!stream) return std::fprintf(stderr, "%s: error %d\n", argv[1], FSOUND_GetError()), 1;
  FSOUND_Stream_Play(0, stream);
  // Without this the published spectrum stays at zero and every grey would be 0.
  FSOUND_DSP_SetActive(FSOUND_DSP_GetFFTUnit(), 1);

  std::vector<OverlayLevel> overlays(std::begin(kBands), std::end(kBands));
  constexpr std::size_t kBandCount = std::size(kBands);
  constexpr std::size_t kSectionCount = std::size(kSections) - 1;
  std::array<std::array<Stats, kBandCount>, kSectionCount + 1> stats;  // last: whole show
  std::vector<float> frames;
  const std::uint64_t framesPerSecond = 44100;
  for (long frame = 0;; ++frame) {
    // Computed from the start of the show instead of adding a fixed step, so rounding does not
    // build up. At 144 frames per second the targets are 306, 612, 918 and 1225, so every fourth
    // step is 307 samples long instead of 306.
    const std::uint64_t until = framesPerSecond * std::uint64_t(frame + 1) / std::uint64_t(fps);
    const std::size_t count = std::size_t(until - zek::sound::OutputPosition());
    frames.resize(count * 2);
    zek::sound::RenderVirtualOutput(frames.data(), count);
    // A picture frame of exact zeros counts as the end, but only after the first two seconds of
    // output, so a silent lead-in does not stop the run.
    if (std::all_of(frames.begin(), frames.end(), [](float s) { return s == 0.0f; }) &&
        double(frame) / fps > 1.0 && zek::sound::OutputPosition() > 44100 * 2)
      break;  // the stream has ended
    const float* spectrum = FSOUND_DSP_GetSpectrum();
    const double t = double(frame) / fps;
    // Finds the first boundary beyond t and steps back one. For t = 50 that boundary is 53.5 at
    // index 3, giving section 2; a time exactly on a boundary belongs to the section it opens.
    const std::size_t section = std::size_t(std::upper_bound(std::begin(kSections), std::end(kSections), t) -
                                            std::begin(kSections) - 1);
    for (std::size_t b = 0; b < kBandCount; ++b) {
      const int grey = overlays[b].Next(spectrum);
      stats[section][b].greys.push_back(grey);
      stats[kSectionCount][b].greys.push_back(grey);
    }
  }
  for (std::size_t s = 0; s <= kSectionCount; ++s) {
    if (stats[s][0].greys.empty()) continue;
    // The printed end is the earlier of the next boundary and the time actually played: 600 greys
    // at 60 per second from 199 s end at 209 s, not at 1e9.
    if (s < kSectionCount)
      std::printf("%6.1f s to %6.1f s\n", kSections[s], std::min(kSections[s + 1], double(stats[s][0].greys.size()) / fps + kSections[s]));
    else
      std::printf("whole stream\n");
    for (std::size_t b = 0; b < kBandCount; ++b) stats[s][b].Print(kBands[b].name);
  }
  FSOUND_Stream_Close(stream);
  FSOUND_Close();
  return 0;
}
