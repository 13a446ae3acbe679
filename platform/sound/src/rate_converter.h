// Interleaved stereo floats from a stream's own sample rate to the mixing
// rate, on SDL's audio stream converter.
#pragma once

#include <memory>
#include <vector>

struct _SDL_AudioStream;

namespace zek::sound {

class RateConverter {
 public:
  // Null when SDL cannot convert between the two rates.
  static std::unique_ptr<RateConverter> Make(long fromRate, long toRate);
  ~RateConverter();
  RateConverter(const RateConverter&) = delete;
  RateConverter& operator=(const RateConverter&) = delete;

  void Put(const std::vector<float>& samples);
  // No more input follows: what the converter still holds comes out.
  void Finish();
  // Appends every converted sample available; false when there was none.
  bool Take(std::vector<float>& out);
  // Forgets all input, for a fresh start.
  void Reset();

 private:
  explicit RateConverter(_SDL_AudioStream* stream) : stream_(stream) {}
  _SDL_AudioStream* stream_;
};

}  // namespace zek::sound
