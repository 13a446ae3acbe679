#include <gtest/gtest.h>

#include "content/music/Mastering.h"

namespace brinefall {
namespace {

// Both channels carry the same sine, the usual loudness meter reference signal.
Stereo Sine(double hz, double amplitude, double seconds, double phase = 0.0) {
  Stereo s(ToFrame(seconds));
  for (std::size_t i = 0; i < s.frames(); ++i) {
    const auto v = static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * i / kSampleRate + phase));
    s.left[i] = s.right[i] = v;
  }
  return s;
}

struct LoudnessCase {
  double amplitudeDb, seconds, silenceSeconds, expectedLufs;
};

TEST(Loudness, MatchesReferenceSineLevelsAndGatesSilenceOut) {
  const LoudnessCase cases[] = {
      {-23.0, 20.0, 0.0, -23.0},
      {-33.0, 20.0, 0.0, -33.0},
      {-20.0, 10.0, 10.0, -20.0},  // silence below the absolute gate does not count
  };
  for (const auto& c : cases) {
    Stereo s = Sine(1000.0, DbToGain(c.amplitudeDb), c.seconds);
    s.left.resize(s.frames() + ToFrame(c.silenceSeconds), 0.0f);
    s.right.resize(s.left.size(), 0.0f);
    EXPECT_NEAR(IntegratedLoudness(s), c.expectedLufs, 0.1) << c.amplitudeDb;
  }
  EXPECT_TRUE(std::isinf(IntegratedLoudness(Stereo(ToFrame(5.0)))));
}

TEST(TruePeak, FindsThePeakBetweenSamples) {
  // At a quarter of the sample rate, shifted by 45 degrees, every sample sits 3 dB under
  // the waveform's real peak.
  const Stereo s = Sine(kSampleRate / 4.0, 0.5, 1.0, kPi / 4.0);
  EXPECT_NEAR(20.0 * std::log10(std::fabs(s.left[100])), -9.03, 0.05);
  EXPECT_NEAR(TruePeakDb(s), -6.02, 0.15);
}

TEST(Limiter, HoldsTheCeilingAndLeavesQuietPassagesAlone) {
  Stereo s = Sine(220.0, 0.2, 3.0);
  const Stereo original = s;
  for (std::size_t i = ToFrame(1.0); i < ToFrame(1.2); ++i) s.left[i] *= 4.0f;  // 0.8 peaks
  Limit(s, 0.5, 0.003, 0.05);
  float highest = 0.0f;
  for (std::size_t i = 0; i < s.frames(); ++i)
    highest = std::max({highest, std::fabs(s.left[i]), std::fabs(s.right[i])});
  EXPECT_LE(highest, 0.5f * 1.0001f);
  for (std::size_t i = 0; i < ToFrame(0.99); ++i) ASSERT_EQ(s.left[i], original.left[i]) << i;
  // Half a second after the burst the gain has recovered.
  const std::size_t later = ToFrame(1.9);
  EXPECT_NEAR(s.right[later], original.right[later], 0.002);
}

TEST(Master, ReachesTargetLoudnessUnderTheCeiling) {
  Stereo s = Sine(440.0, 0.05, 6.0);
  for (std::size_t i = 0; i < s.frames(); i += kSampleRate / 2)  // sharp transients
    for (std::size_t k = 0; k < 200 && i + k < s.frames(); ++k) s.left[i + k] += 0.3f;
  const MasterResult r = Master(s, -14.0, -1.0);
  EXPECT_NEAR(r.loudnessLufs, -14.0, 0.1);
  EXPECT_LT(r.truePeakDb, -1.0);
  EXPECT_NEAR(IntegratedLoudness(s), r.loudnessLufs, 1e-9);
}

}  // namespace
}  // namespace brinefall
