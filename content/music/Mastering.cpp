#include "content/music/Mastering.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace brinefall {
namespace {

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0.0, z2 = 0.0;
  double Process(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages, designed for this sample rate from the parameters behind the
// standard's 48 kHz coefficients (this design reproduces those exactly at 48 kHz): a high
// shelf of about +4 dB above 1.7 kHz (the head's effect) and a high-pass near 38 Hz.
Biquad HeadShelf() {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(kPi * f0 / kSampleRate);
  const double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad LowCut() {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(kPi * f0 / kSampleRate);
  const double a0 = 1.0 + k / q + k * k;
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// Mean square of each 100 ms step of the K-weighted signal, both channels summed.
std::vector<double> WeightedStepPowers(const Stereo& signal, std::size_t step) {
  Biquad shelfL = HeadShelf(), shelfR = HeadShelf(), cutL = LowCut(), cutR = LowCut();
  std::vector<double> steps(signal.frames() / step, 0.0);
  for (std::size_t i = 0; i < steps.size() * step; ++i) {
    const double l = cutL.Process(shelfL.Process(signal.left[i]));
    const double r = cutR.Process(shelfR.Process(signal.right[i]));
    steps[i / step] += (l * l + r * r) / static_cast<double>(step);
  }
  return steps;
}

double ToLufs(double power) { return -0.691 + 10.0 * std::log10(power); }

}  // namespace

double IntegratedLoudness(const Stereo& signal) {
  // 400 ms blocks overlapping by 75 %: four 100 ms steps each.
  const auto steps = WeightedStepPowers(signal, kSampleRate / 10);
  std::vector<double> blocks;
  for (std::size_t i = 3; i < steps.size(); ++i)
    blocks.push_back((steps[i - 3] + steps[i - 2] + steps[i - 1] + steps[i]) / 4.0);
  auto gatedMean = [&](double thresholdLufs) {
    double sum = 0.0;
    std::size_t count = 0;
    for (double power : blocks)
      if (power > 0.0 && ToLufs(power) > thresholdLufs) sum += power, ++count;
    return count ? sum / static_cast<double>(count) : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0.0) return -std::numeric_limits<double>::infinity();
  const double relative = gatedMean(ToLufs(absolute) - 10.0);
  return ToLufs(relative);
}

double TruePeakDb(const Stereo& signal) {
  // Windowed-sinc interpolation at three intermediate positions between samples.
  constexpr int kFactor = 4, kHalfTaps = 12;
  double taps[kFactor][2 * kHalfTaps];
  for (int phase = 0; phase < kFactor; ++phase) {
    for (int k = 0; k < 2 * kHalfTaps; ++k) {
      const double x = (k - kHalfTaps + 1) - static_cast<double>(phase) / kFactor;
      const double sinc = x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
      const double window = 0.5 + 0.5 * std::cos(kPi * x / kHalfTaps);
      taps[phase][k] = sinc * window;
    }
  }
  double peak = 0.0;
  for (const auto* channel : {&signal.left, &signal.right}) {
    const auto& s = *channel;
    for (std::size_t i = kHalfTaps; i + kHalfTaps < s.size(); ++i) {
      peak = std::max(peak, static_cast<double>(std::fabs(s[i])));
      for (int phase = 1; phase < kFactor; ++phase) {
        double y = 0.0;
        for (int k = 0; k < 2 * kHalfTaps; ++k) y += taps[phase][k] * s[i + k - kHalfTaps + 1];
        peak = std::max(peak, std::fabs(y));
      }
    }
  }
  return 20.0 * std::log10(std::max(peak, 1e-12));
}

void Limit(Stereo& signal, double ceiling, double lookaheadSeconds, double releaseSeconds) {
  const std::size_t n = signal.frames();
  if (n == 0) return;
  const std::size_t reach = std::max<std::size_t>(1, ToFrame(lookaheadSeconds));
  std::vector<double> needed(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double peak = std::max(std::fabs(signal.left[i]), std::fabs(signal.right[i]));
    needed[i] = peak > ceiling ? ceiling / peak : 1.0;
  }
  // Minimum over +-reach (a monotonic deque), then a box average over the same width: the
  // average around any frame only contains values at or below what that frame needs.
  std::vector<double> floor(n);
  std::deque<std::size_t> window;
  for (std::size_t i = 0; i < n + reach; ++i) {
    if (i < n) {
      while (!window.empty() && needed[window.back()] >= needed[i]) window.pop_back();
      window.push_back(i);
    }
    if (i < reach) continue;
    const std::size_t centre = i - reach;
    while (window.front() + 2 * reach < i) window.pop_front();
    floor[centre] = needed[window.front()];
  }
  // Past the end the window repeats the last floor value, which is safe for every frame
  // within reach of the end.
  auto floorAt = [&](std::size_t i) { return floor[std::min(i, n - 1)]; };
  std::vector<double> smooth(n);
  double sum = 0.0;
  const std::size_t width = 2 * reach + 1;
  for (std::size_t i = 0; i < n + reach; ++i) {
    sum += floorAt(i);
    if (i >= width) sum -= floorAt(i - width);
    if (i >= reach) smooth[i - reach] = sum / static_cast<double>(std::min(i + 1, width));
  }
  const double release = 1.0 - std::exp(-1.0 / (releaseSeconds * kSampleRate));
  double gain = 1.0;
  for (std::size_t i = 0; i < n; ++i) {
    gain = smooth[i] < gain ? smooth[i] : gain + (smooth[i] - gain) * release;
    signal.left[i] = static_cast<float>(signal.left[i] * gain);
    signal.right[i] = static_cast<float>(signal.right[i] * gain);
  }
}

MasterResult Master(Stereo& mix, double targetLufs, double truePeakCeilingDb) {
  const Stereo dry = mix;
  double gainDb = targetLufs - IntegratedLoudness(mix);
  double ceilingDb = truePeakCeilingDb - 0.5;
  MasterResult result{};
  for (int pass = 0; pass < 8; ++pass) {
    mix = dry;
    const auto g = static_cast<float>(DbToGain(gainDb));
    for (std::size_t i = 0; i < mix.frames(); ++i) mix.left[i] *= g, mix.right[i] *= g;
    Limit(mix, DbToGain(ceilingDb), 0.003, 0.12);
    result = {IntegratedLoudness(mix), 0.0, gainDb};
    if (std::fabs(result.loudnessLufs - targetLufs) >= 0.1) {
      gainDb += targetLufs - result.loudnessLufs;
      continue;
    }
    // Only a mix at the right loudness is worth the slower inter-sample peak search.
    result.truePeakDb = TruePeakDb(mix);
    if (result.truePeakDb < truePeakCeilingDb) break;
    ceilingDb -= result.truePeakDb - truePeakCeilingDb + 0.1;
  }
  return result;
}

}  // namespace brinefall
