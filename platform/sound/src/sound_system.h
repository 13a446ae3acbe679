// The core of the sound layer: the library's state, the open streams, the
// mixer that the output pulls from, its sample clock and the spectrum of what
// it mixed. The FMOD calls are a thin facade over it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "output.h"
#include "spectrum.h"
#include "stream.h"

namespace zek::sound {

class SoundSystem {
 public:
  static SoundSystem& Instance();

  // Each fails (false, null or -1) after recording an FMOD error code.
  bool SetOutputType(int type);
  bool Init(int mixRate, int softwareChannels);
  void Close();
  Stream* OpenStream(const char* path);
  int Play(int channel, Stream* stream);
  bool Stop(Stream* stream);
  bool CloseStream(Stream* stream);
  bool SetSpectrumActive(bool active);
  float* ComputeSpectrum();

  bool IsOpen(const Stream* stream) const;
  // Records the error code of a failed call and returns the call's result.
  template <typename Result>
  Result Fail(int code, Result result) {
    error_ = code;
    return result;
  }
  int Error() const { return error_; }

  void UseVirtualOutput(bool enable) { virtualOutput_ = enable; }
  bool RenderVirtual(float* frames, std::size_t count);
  bool RewindVirtual();
  std::uint64_t Position() const { return position_.load(); }

 private:
  SoundSystem() = default;
  // Output thread (or the virtual output's caller).
  void Render(float* frames, std::size_t count);
  void StopPlaying(Stream* stream);
  bool IsPlaying(const Stream* stream);

  int error_ = 0;
  bool initialised_ = false;
  bool virtualOutput_ = false;
  int mixRate_ = 44100;
  int channels_ = 0;
  bool spectrumActive_ = false;

  std::vector<std::unique_ptr<Stream>> streams_;  // main thread only
  std::mutex mixLock_;                            // guards playing_ against Render
  std::vector<Stream*> playing_;
  std::vector<float> mixScratch_;  // Render only

  std::unique_ptr<Output> output_;
  std::atomic<std::uint64_t> position_{0};
  Spectrum spectrum_;
  std::array<float, Spectrum::kBins> silentBins_{};
};

}  // namespace zek::sound
