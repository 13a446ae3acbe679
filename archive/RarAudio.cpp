#include "archive/RarAudio.h"

#include <algorithm>

namespace rar {

namespace {

using Terms = std::array<std::int16_t, RarAudioChannel::kAdaptBytes>;

// The sum over the recorded bytes of |coded + sign * term|, in 16 bits
// (which hold it, see RarAudioChannel).
template <int kSign>
std::uint32_t ErrorSum(const Terms& coded, const Terms& term) {
  std::uint16_t sum = 0;
  for (unsigned t = 0; t < RarAudioChannel::kAdaptBytes; ++t) {
    const auto v = static_cast<std::int16_t>(coded[t] + kSign * term[t]);
    sum = static_cast<std::uint16_t>(sum + (v < 0 ? -v : v));
  }
  return sum;
}

}  // namespace

// Every 32 bytes: of eleven candidate adjustments (none, then each weight one
// step down or up), the one whose error sum over those bytes is smallest
// (ties keep the lower index) moves its weight by one step.
void RarAudioChannel::Adapt() {
  // The five weights' terms of each byte t: own[t + 3] is the own delta of
  // the byte before it, own[t] that of four bytes before.
  static_assert(kKeptDeltas == 4);
  std::array<Terms, 5> terms;
  for (unsigned t = 0; t < kAdaptBytes; ++t) {
    terms[0][t] = own[t + 3];
    terms[1][t] = static_cast<std::int16_t>(own[t + 3] - own[t + 2]);
    terms[2][t] = static_cast<std::int16_t>(own[t + 2] - own[t + 1]);
    terms[3][t] = static_cast<std::int16_t>(own[t + 1] - own[t]);
  }
  terms[4] = channel;
  std::copy_n(own.end() - kKeptDeltas, kKeptDeltas, own.begin());

  Terms coded8;
  for (unsigned t = 0; t < kAdaptBytes; ++t) coded8[t] = static_cast<std::int16_t>(coded[t] * 8);

  std::array<std::uint32_t, 11> dif{};
  dif[0] = ErrorSum<0>(coded8, coded8);
  for (unsigned w = 0; w < 5; ++w) {
    dif[1 + 2 * w] = ErrorSum<-1>(coded8, terms[w]);
    dif[2 + 2 * w] = ErrorSum<1>(coded8, terms[w]);
  }
  // Without branches: which candidate wins follows the signal, which no
  // branch predictor follows.
  unsigned best = 0;
  std::uint32_t least = dif[0];
  for (unsigned n = 1; n < dif.size(); ++n) {
    const bool smaller = dif[n] < least;
    best = smaller ? n : best;
    least = smaller ? dif[n] : least;
  }
  const unsigned w = best == 0 ? 0 : (best - 1) / 2;
  const std::int32_t down = best % 2 == 1 && k[w] >= -16, up = best != 0 && best % 2 == 0 && k[w] < 16;
  k[w] += up - down;
}

}  // namespace rar
