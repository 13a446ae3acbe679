#include "archive/RarAudio.h"

namespace rar {

namespace {

// The sum over the recorded bytes of |coded + sign * term|.
template <int kSign>
std::uint32_t ErrorSum(const RarAudioChannel::Terms& coded, const RarAudioChannel::Terms& term) {
  std::uint32_t sum = 0;
  for (unsigned t = 0; t < RarAudioChannel::kAdaptBytes; ++t) {
    const std::int32_t v = coded[t] + kSign * term[t];
    sum += static_cast<std::uint32_t>(v < 0 ? -v : v);
  }
  return sum;
}

}  // namespace

// Every 32 bytes: of eleven candidate adjustments (none, then each weight one
// step down or up), the one whose error sum over those bytes is smallest
// (ties keep the lower index) moves its weight by one step.
void RarAudioChannel::Adapt() {
  const Terms& coded = terms[kCoded];
  std::array<std::uint32_t, 11> dif{};
  dif[0] = ErrorSum<0>(coded, coded);
  for (unsigned w = 0; w < 5; ++w) {
    dif[1 + 2 * w] = ErrorSum<-1>(coded, terms[kD1 + w]);
    dif[2 + 2 * w] = ErrorSum<1>(coded, terms[kD1 + w]);
  }
  unsigned best = 0;
  for (unsigned n = 1; n < dif.size(); ++n)
    if (dif[n] < dif[best]) best = n;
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
