#include "archive/RarAudio.h"

#include <algorithm>
#include <cstring>

namespace rar {

namespace {

// Eight 16-bit lanes: the bytes of a round in groups of eight. The sums are
// unsigned, so that they may pass 32,767.
using Lanes = std::int16_t __attribute__((vector_size(16)));
using Sums = std::uint16_t __attribute__((vector_size(16)));
constexpr unsigned kLanes = 8;
static_assert(RarAudioChannel::kAdaptBytes % kLanes == 0);

Lanes Load(const std::int16_t* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

Sums Abs(Lanes v) {
  const Lanes n = -v;
  return reinterpret_cast<Sums>(v > n ? v : n);
}

// Lanes of a and b summed in pairs and interleaved: lane 2i holds a's lanes
// i and i + 4, lane 2i + 1 b's. Three rounds of it sum eight vectors.
[[gnu::always_inline]] inline Sums SumPairs(Sums a, Sums b) {
  return __builtin_shufflevector(a, b, 0, 8, 1, 9, 2, 10, 3, 11) +
         __builtin_shufflevector(a, b, 4, 12, 5, 13, 6, 14, 7, 15);
}
// Lane sums of v[0..7], in lanes 0, 4, 2, 6, 1, 5, 3, 7.
[[gnu::always_inline]] inline Sums SumEach(const Sums* v) {
  return SumPairs(SumPairs(SumPairs(v[0], v[1]), SumPairs(v[2], v[3])),
                  SumPairs(SumPairs(v[4], v[5]), SumPairs(v[6], v[7])));
}
constexpr unsigned kSumLane[kLanes] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

// Every 32 bytes: of eleven candidate adjustments (none, then each weight one
// step down or up), the one whose error sum over those bytes is smallest
// (ties keep the lower index) moves its weight by one step. The sums run in
// 16-bit lanes, eight bytes at a time.
void RarAudioChannel::Adapt() {
  constexpr unsigned kSums = 11;
  Sums sums[2 * kLanes] = {};
#pragma GCC unroll 4
  for (unsigned t = 0; t < kAdaptBytes; t += kLanes) {
    // own[t + 3] is the own delta of the byte before byte t, own[t] that of
    // four bytes before.
    const Lanes o1 = Load(&own[t + 3]), o2 = Load(&own[t + 2]), o3 = Load(&own[t + 1]), o4 = Load(&own[t]);
    const Lanes terms[5] = {o1, o1 - o2, o2 - o3, o3 - o4, Load(&channel[t])};
    const Lanes coded8 = Load(&coded[t]) * 8;
    sums[0] += Abs(coded8);
#pragma GCC unroll 5
    for (unsigned w = 0; w < 5; ++w) {
      sums[1 + 2 * w] += Abs(coded8 - terms[w]);
      sums[2 + 2 * w] += Abs(coded8 + terms[w]);
    }
  }
  std::copy_n(own.end() - kKeptDeltas, kKeptDeltas, own.begin());

  std::uint16_t totals[2][kLanes];
  const Sums low = SumEach(&sums[0]), high = SumEach(&sums[kLanes]);
  std::memcpy(totals[0], &low, sizeof low);
  std::memcpy(totals[1], &high, sizeof high);
  // The smallest of (sum, index) pairs packed as sum << 4 | index, so that a
  // tie goes to the lower index, in a tree of minima.
  std::uint32_t keys[16];
#pragma GCC unroll 16
  for (unsigned n = 0; n < 16; ++n)
    keys[n] = n < kSums ? static_cast<std::uint32_t>(totals[n / kLanes][kSumLane[n % kLanes]]) << 4 | n : ~0u;
#pragma GCC unroll 4
  for (unsigned half = 8; half > 0; half /= 2)
#pragma GCC unroll 8
    for (unsigned n = 0; n < half; ++n) keys[n] = std::min(keys[n], keys[n + half]);
  const unsigned best = keys[0] & 15;

  // Candidate 2w + 1 steps weight w down, 2w + 2 up; within -17..16, which
  // is where both the step down (from at least -16) and the step up (from
  // below 16) may go.
  const unsigned w = best == 0 ? 5 : (best - 1) / 2;
  const std::int32_t step = best % 2 == 1 ? -1 : 1;
#pragma GCC unroll 5
  for (unsigned i = 0; i < 5; ++i) k[i] = i == w ? std::clamp(k[i] + step, -17, 16) : k[i];
  ownWeights = {-k[3], k[3] - k[2], k[2] - k[1], k[0] + k[1]};
  packedWeights = 0;
  for (unsigned i = 0; i < kKeptDeltas; ++i)  // o1's weight (the last) at the top
    packedWeights += static_cast<std::uint64_t>(std::int64_t{ownWeights[i]}) << (5 + 16 * i);
  channelWeightTop = static_cast<std::uint64_t>(std::int64_t{k[4]}) << kSumShift;
}

}  // namespace rar
