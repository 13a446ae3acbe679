/*
 * Samples enter through Put, are resampled inside an SDL audio stream and are drained by Take.
 * After the last Put, Finish has to come before the final Take to get the tail, and Reset readies
 * the same converter for another pass.
 */
#include "rate_converter.h"

#include <SDL.h>

namespace zek::sound {

std::unique_ptr<RateConverter> RateConverter::Make(long fromRate, long toRate) {
  SDL_AudioStream* stream =
      SDL_NewAudioStream(AUDIO_F32SYS, 2, int(fromRate), AUDIO_F32SYS, 2, int(toRate));
  if (!stream) return nullptr;
  return std::unique_ptr<RateConverter>(new RateConverter(stream));
}

RateConverter::~RateConverter() { SDL_FreeAudioStream(stream_); }

void RateConverter::Put(const std::vector<float>& samples) {
  if (!samples.empty()) SDL_AudioStreamPut(stream_, samples.data(), int(samples.size() * sizeof(float)));
}

void RateConverter::Finish() { SDL_AudioStreamFlush(stream_); }

bool RateConverter::Take(std::vector<float>& out) {
  // Whole stereo frames only.
  const int bytes = SDL_AudioStreamAvailable(stream_) / int(2 * sizeof(float)) * int(2 * sizeof(float));
  if (bytes <= 0) return false;
  // The vector is grown to fit, then cut to what arrived, so a failed read leaves the length of
  // `out` unchanged.
  const std::size_t at = out.size();
  out.resize(at + std::size_t(bytes) / sizeof(float));
  const int got = SDL_AudioStreamGet(stream_, out.data() + at, bytes);
  out.resize(at + std::size_t(got > 0 ? got : 0) / sizeof(float));
  return got > 0;
}

void RateConverter::Reset() { SDL_AudioStreamClear(stream_); }

}  // namespace zek::sound
