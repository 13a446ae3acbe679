#include "spectrum.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zek::sound {
namespace {

// A sine of amplitude A at a bin's centre gives |X| = A * N / 4 under a Hann
// window (the window's mean is 1/2, and a real sine puts half its amplitude
// in the positive-frequency bin).
constexpr float kFullScale = Spectrum::kWindow / 4.0f;

}  // namespace

Spectrum::Spectrum() : fft_(kiss_fftr_alloc(kWindow, 0, nullptr, nullptr)) {
  for (std::size_t i = 0; i < kWindow; ++i)
    hann_[i] = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * float(i) / float(kWindow));
}

Spectrum::~Spectrum() { kiss_fftr_free(fft_); }

void Spectrum::Record(const float* frames, std::size_t count) {
  std::lock_guard lock(historyLock_);
  for (std::size_t i = 0; i < count; ++i) {
    history_[historyAt_] = 0.5f * (frames[2 * i] + frames[2 * i + 1]);
    historyAt_ = (historyAt_ + 1) % kWindow;
  }
}

void Spectrum::Reset() {
  std::lock_guard lock(historyLock_);
  history_.fill(0.0f);
  historyAt_ = 0;
}

float Spectrum::Compress(float linear, std::size_t bin) {
  // A soft threshold in decibels: a logistic step of about 10 dB width
  // (0.09 to 0.91) centred on a level that falls 7 dB per octave from -36 dB
  // at bin 16 (690 Hz), as the energy of music falls with frequency. Quiet
  // passages give about 0, loud beats most of 1, a full-scale sine 1.
  constexpr float kCentreDbAtBin16 = -36.0f;
  constexpr float kCentreDbPerOctave = -7.0f;
  constexpr float kSteepness = 4.0f;
  const float octaves = std::log2(std::max(float(bin), 1.0f) / 16.0f);
  const float centre = std::pow(10.0f, (kCentreDbAtBin16 + kCentreDbPerOctave * octaves) / 20.0f);
  const float x = std::pow(linear / centre, kSteepness);
  return std::isfinite(x) ? x / (1.0f + x) : 1.0f;
}

float* Spectrum::Compute() {
  std::array<float, kWindow> windowed;
  {
    std::lock_guard lock(historyLock_);
    for (std::size_t i = 0; i < kWindow; ++i) windowed[i] = history_[(historyAt_ + i) % kWindow];
  }
  for (std::size_t i = 0; i < kWindow; ++i) windowed[i] *= hann_[i];
  std::array<kiss_fft_cpx, kWindow / 2 + 1> out;
  kiss_fftr(fft_, windowed.data(), out.data());
  for (std::size_t k = 0; k < kBins; ++k)
    bins_[k] = Compress(std::hypot(out[k].r, out[k].i) / kFullScale, k);
  return bins_.data();
}

}  // namespace zek::sound
