/*
 * Adds reverb and echo to stereo tracks, and scales and sums them. The two delay effects fold `in`
 * to mono and add only their own output to `wet`, so the dry signal has to be mixed separately.
 * The length of `wet` decides how long a tail can ring. Delay lines and filters are local to a
 * call, so each call starts from silence.
 */
#include "content/music/Effects.h"

#include <algorithm>
#include <array>

namespace brinefall {
namespace {

// Repeats its input every `length` samples, each repeat scaled by `feedback` and dulled by a
// one-pole low-pass inside the loop.
class Comb {
 public:
  explicit Comb(std::size_t length) : buffer_(length, 0.0) {}
  double Process(double in, double feedback, double damping) {
    const double out = buffer_[index_];
    // Damping 0 passes the repeat unchanged; at 1 the store stays at zero and nothing
    // recirculates.
    store_ = out * (1.0 - damping) + store_ * damping;
    buffer_[index_] = in + store_ * feedback;
    index_ = (index_ + 1) % buffer_.size();
    return out;
  }

 private:
  std::vector<double> buffer_;
  std::size_t index_ = 0;
  double store_ = 0.0;
};

// Multiplies echoes: an impulse of 1 comes out as -1 at once, then as 1, 0.5, 0.25 at intervals of
// `length`.
class Allpass {
 public:
  explicit Allpass(std::size_t length) : buffer_(length, 0.0) {}
  double Process(double in) {
    const double delayed = buffer_[index_];
    buffer_[index_] = in + delayed * 0.5;
    index_ = (index_ + 1) % buffer_.size();
    return delayed - in;
  }

 private:
  std::vector<double> buffer_;
  std::size_t index_ = 0;
};

// Mutually prime delay lengths (samples at 44.1 kHz) keep the echo density smooth.
constexpr std::array<std::size_t, 8> kCombLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> kAllpassLengths = {556, 441, 341, 225};
// Lengthens every right-hand line, such as 1116 to 1139, so the two sides differ although both get
// the same mono input.
constexpr std::size_t kStereoSpread = 23;

struct ReverbChannel {
  explicit ReverbChannel(std::size_t spread) {
    for (auto length : kCombLengths) combs.emplace_back(length + spread);
    for (auto length : kAllpassLengths) allpasses.emplace_back(length + spread);
  }
  // The combs run side by side on the same input; their sum then passes through the allpasses in
  // series.
  double Process(double in, double feedback, double damping) {
    double sum = 0.0;
    for (auto& comb : combs) sum += comb.Process(in, feedback, damping);
    for (auto& allpass : allpasses) sum = allpass.Process(sum);
    return sum;
  }
  std::vector<Comb> combs;
  std::vector<Allpass> allpasses;
};

}  // namespace

// `decay` is the comb feedback factor, not a time; keep it below 1 so the tail dies away.
void Reverb(const Stereo& in, Stereo& wet, double decay, double damping, double predelaySeconds) {
  ReverbChannel left(0), right(kStereoSpread);
  const std::size_t predelay = ToFrame(predelaySeconds);
  // Low end stays out of the tail so the bass and kick remain tight.
  Svf lowCut;
  lowCut.Set(180.0, 0.7);
  for (std::size_t i = 0; i < wet.frames(); ++i) {
    const std::size_t source = i >= predelay ? i - predelay : wet.frames();
    const double mono = source < in.frames() ? 0.5 * (in.left[source] + in.right[source]) : 0.0;
    const double input = lowCut.Process(mono).high * 0.03;
    const double l = left.Process(input, decay, damping);
    const double r = right.Process(input, decay, damping);
    wet.left[i] += static_cast<float>(l);
    wet.right[i] += static_cast<float>(r);
  }
}

void PingPongDelay(const Stereo& in, Stereo& wet, double delaySeconds, double feedback,
                   double toneHz) {
  // The length is also the modulus for `index`, so the delay must round to at least one sample;
  // 0.25 s gives 11025.
  const std::size_t length = ToFrame(delaySeconds);
  std::vector<double> lineL(length, 0.0), lineR(length, 0.0);
  Svf toneL, toneR;
  toneL.Set(toneHz, 0.7);
  toneR.Set(toneHz, 0.7);
  std::size_t index = 0;
  for (std::size_t i = 0; i < wet.frames(); ++i) {
    const double mono = i < in.frames() ? 0.5 * (in.left[i] + in.right[i]) : 0.0;
    // Both lines are read before either is written. An impulse is heard left after one delay,
    // right after two, and left again after three, scaled by `feedback`.
    const double outL = lineL[index];
    const double outR = lineR[index];
    // The left line is fed by the input, the right by the left, the left again by the right.
    lineL[index] = mono + toneL.Process(outR).low * feedback;
    lineR[index] = toneR.Process(outL).low;
    index = (index + 1) % length;
    wet.left[i] += static_cast<float>(outL);
    wet.right[i] += static_cast<float>(outR);
  }
}

// `gain` receives the time in seconds from the start of the track, once per frame in rising order.
void ApplyGain(Stereo& track, const std::function<double(double)>& gain) {
  for (std::size_t i = 0; i < track.frames(); ++i) {
    const auto g = static_cast<float>(gain(static_cast<double>(i) / kSampleRate));
    track.left[i] *= g;
    track.right[i] *= g;
  }
}

// Stops at the shorter signal; any remaining frames of `out` stay as they were.
void MixInto(Stereo& out, const Stereo& in, double gain) {
  const std::size_t frames = std::min(out.frames(), in.frames());
  const auto g = static_cast<float>(gain);
  for (std::size_t i = 0; i < frames; ++i) {
    out.left[i] += in.left[i] * g;
    out.right[i] += in.right[i] * g;
  }
}

}  // namespace brinefall
