#include "archive/RarAudio.h"

namespace rar {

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
