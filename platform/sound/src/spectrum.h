// The spectrum of what the output has been sent: the output thread records
// every mixed frame as one mono sample; the main thread takes the last
// kWindow of them, applies a Hann window and turns them into kBins magnitudes.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>

struct kiss_fftr_state;

namespace zek::sound {

class Spectrum {
 public:
  static constexpr std::size_t kWindow = 1024;
  static constexpr std::size_t kBins = 512;
  static_assert(kBins * 2 == kWindow, "bins run from 0 up to, not including, the Nyquist bin");

  Spectrum();
  ~Spectrum();
  Spectrum(const Spectrum&) = delete;
  Spectrum& operator=(const Spectrum&) = delete;

  // Output thread: records interleaved stereo frames as heard.
  void Record(const float* frames, std::size_t count);
  // Forgets what was heard (the output was reopened).
  void Reset();
  // Main thread: recomputes the magnitudes and returns them; valid until the next call.
  float* Compute();

  // The fixed mapping from a bin's linear magnitude (1.0 for a full-scale
  // sine at the bin's centre) to the value published, from 0 to 1.
  static float Compress(float linear, std::size_t bin);

 private:
  std::mutex historyLock_;
  std::array<float, kWindow> history_{};  // ring of mono samples
  std::size_t historyAt_ = 0;             // oldest sample

  std::array<float, kWindow> hann_{};
  kiss_fftr_state* fft_ = nullptr;
  std::array<float, kBins> bins_{};
};

}  // namespace zek::sound
