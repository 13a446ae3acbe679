// libFuzzer target for opening and decoding an MP3 stream held in memory: the
// input is the file. Open either refuses it or gives a stream that decodes
// to its end; every sample that leaves the decoder is finite and within full
// scale, and decoding ends.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "mp3_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zek::sound::Mp3Decoder decoder;
  if (decoder.Open(std::vector<std::uint8_t>(data, data + size), 44100) != 0) return 0;
  std::vector<float> samples;
  // No frame of a file this size may keep the decoder going for ever: a
  // frame holds at least one byte of the file.
  for (std::size_t frames = 0; decoder.DecodeFrame(samples); ++frames) {
    if (frames > size + 16) std::abort();
    for (float s : samples)
      if (!std::isfinite(s) || std::fabs(s) > 1.0f) std::abort();
    samples.clear();
  }
  return 0;
}
