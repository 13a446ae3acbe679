#include "archive/RarAudio.h"

#include <cstdlib>

namespace rar {

std::uint8_t RarAudioChannel::Predict(std::int32_t channelDelta) {
  ++byteCount;
  d4 = d3;
  d3 = d2;
  d2 = lastDelta - d1;
  d1 = lastDelta;
  const std::int32_t p = 8 * lastByte + k1 * d1 + k2 * d2 + k3 * d3 + k4 * d4 + k5 * channelDelta;
  return static_cast<std::uint8_t>((p >> 3) & 0xFF);
}

std::uint8_t RarAudioChannel::Finish(std::uint8_t predicted, std::uint8_t delta, std::int32_t& channelDelta) {
  const auto out = static_cast<std::uint8_t>(predicted - delta);
  const std::int32_t i = static_cast<std::int8_t>(delta) * 8;
  const std::int32_t against[5] = {d1, d2, d3, d4, channelDelta};
  dif[0] += static_cast<std::uint32_t>(std::abs(i));
  for (int n = 0; n < 5; ++n) {
    dif[1 + 2 * n] += static_cast<std::uint32_t>(std::abs(i - against[n]));
    dif[2 + 2 * n] += static_cast<std::uint32_t>(std::abs(i + against[n]));
  }
  lastDelta = channelDelta = static_cast<std::int8_t>(static_cast<std::uint8_t>(out - lastByte));
  lastByte = out;
  if (byteCount % 32 == 0) Adapt();
  return out;
}

// Every 32 bytes: the adjustment with the smallest error sum (ties keep the
// lower index) moves one weight by one step; index 0 leaves all as they are.
void RarAudioChannel::Adapt() {
  unsigned best = 0;
  for (unsigned n = 1; n < dif.size(); ++n)
    if (dif[n] < dif[best]) best = n;
  dif.fill(0);
  if (best == 0) return;
  std::int32_t* weights[5] = {&k1, &k2, &k3, &k4, &k5};
  std::int32_t& k = *weights[(best - 1) / 2];
  if (best % 2 == 1) {
    if (k >= -16) --k;
  } else {
    if (k < 16) ++k;
  }
}

}  // namespace rar
