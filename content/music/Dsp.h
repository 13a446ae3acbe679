// Small signal-processing building blocks shared by the instruments and effects.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace brinefall {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

inline double MidiToHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }
inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
inline double CentsToRatio(double cents) { return std::exp2(cents / 1200.0); }

// Stereo float signal of a fixed length; instruments add into it.
struct Stereo {
  explicit Stereo(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
  std::size_t frames() const { return left.size(); }
  void Add(std::size_t i, double l, double r) {
    if (i < left.size()) {
      left[i] += static_cast<float>(l);
      right[i] += static_cast<float>(r);
    }
  }
  std::vector<float> left, right;
};

// Equal-power pan, -1 left to +1 right.
struct Pan {
  explicit Pan(double position)
      : left(std::cos((position + 1.0) * kPi / 4.0)), right(std::sin((position + 1.0) * kPi / 4.0)) {}
  double left, right;
};

// sin(2 pi x) from a table with linear interpolation (error below 1e-6).
inline double SinCycles(double x) {
  constexpr int kSize = 4096;
  static const std::vector<double> table = [] {
    std::vector<double> t(kSize + 1);
    for (int i = 0; i <= kSize; ++i) t[i] = std::sin(2.0 * kPi * i / kSize);
    return t;
  }();
  const double position = (x - std::floor(x)) * kSize;
  const int index = static_cast<int>(position);
  const double frac = position - index;
  return table[index] + (table[index + 1] - table[index]) * frac;
}

// xorshift32: cheap white noise, identical on every run for a given seed.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_ >> 8) * (2.0 / 16777216.0) - 1.0;
  }

 private:
  std::uint32_t state_;
};

// Band-limited oscillator (polyBLEP) with a phase in [0, 1).
class Oscillator {
 public:
  explicit Oscillator(double phase = 0.0) : phase_(phase) {}
  void SetFrequency(double hz) { increment_ = hz / kSampleRate; }
  double Saw() {
    const double value = 2.0 * phase_ - 1.0 - Blep(phase_);
    Advance();
    return value;
  }
  double Square() {
    double value = phase_ < 0.5 ? 1.0 : -1.0;
    value += Blep(phase_);
    value -= Blep(std::fmod(phase_ + 0.5, 1.0));
    Advance();
    return value;
  }
  double Sine() {
    const double value = SinCycles(phase_);
    Advance();
    return value;
  }

 private:
  // Subtracts the step discontinuity spread over one sample on either side.
  double Blep(double t) const {
    const double dt = increment_;
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
      t = (t - 1.0) / dt;
      return t * t + t + t + 1.0;
    }
    return 0.0;
  }
  void Advance() {
    phase_ += increment_;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
  double phase_;
  double increment_ = 0.0;
};

// Topology-preserving state-variable filter: low-, band- and high-pass at once.
class Svf {
 public:
  struct Out {
    double low, band, high;
  };
  void Set(double cutoffHz, double q) {
    cutoffHz = std::fmin(cutoffHz, 0.45 * kSampleRate);
    const double g = std::tan(kPi * cutoffHz / kSampleRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  Out Process(double v0) {
    const double v3 = v0 - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, v0 - k_ * v1 - v2};
  }

 private:
  double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
  double ic1_ = 0.0, ic2_ = 0.0;
};

// Exponential decay stepped once per sample: value(t) = start * exp(-t / seconds).
class Decay {
 public:
  Decay(double start, double seconds)
      : value_(start), factor_(std::exp(-1.0 / (seconds * kSampleRate))) {}
  double Next() {
    const double v = value_;
    value_ *= factor_;
    return v;
  }

 private:
  double value_, factor_;
};

// Attack-decay-sustain-release shape: linear attack, exponential decay and release.
struct Adsr {
  double attack, decay, sustain, release;

  // Time after which a note held for `held` seconds is inaudible (below -60 dB).
  double End(double held) const { return held + release * 6.9; }
};

// Steps an Adsr shape sample by sample for a note held `held` seconds.
class Envelope {
 public:
  Envelope(const Adsr& shape, double held)
      : shape_(shape),
        attackStep_(1.0 / std::fmax(1.0, shape.attack * kSampleRate)),
        heldFrames_(static_cast<long>(held * kSampleRate)),
        decay_(1.0 - shape.sustain, shape.decay),
        release_(1.0, shape.release) {}
  double Next() {
    if (frame_++ < heldFrames_) {
      if (attack_ < 1.0) {
        attack_ = std::fmin(1.0, attack_ + attackStep_);
        level_ = attack_;
      } else {
        level_ = shape_.sustain + decay_.Next();
      }
      return level_;
    }
    return level_ * release_.Next();
  }

 private:
  Adsr shape_;
  double attackStep_;
  long heldFrames_;
  long frame_ = 0;
  double attack_ = 0.0, level_ = 0.0;
  Decay decay_, release_;
};

inline std::size_t ToFrame(double seconds) {
  return seconds <= 0.0 ? 0 : static_cast<std::size_t>(seconds * kSampleRate + 0.5);
}

}  // namespace brinefall
