#include <gtest/gtest.h>

#include "content/music/Instruments.h"

namespace brinefall {
namespace {

struct EnvelopeCase {
  Adsr shape;
  double held;
};

// A jump of more than one attack step between neighbouring samples would be heard as a click.
TEST(Envelope, IsContinuousAndEndsSilent) {
  const EnvelopeCase cases[] = {
      {{0.01, 0.2, 0.5, 0.1}, 0.5},
      {{0.3, 1.0, 0.8, 0.9}, 0.1},  // released during the attack
      {{0.002, 0.22, 0.0, 0.1}, 0.05},
  };
  for (const auto& c : cases) {
    Envelope env(c.shape, c.held);
    const double maxStep = 1.0 / (c.shape.attack * kSampleRate) + 1e-9;
    double previous = 0.0;
    const std::size_t frames = ToFrame(c.shape.End(c.held));
    for (std::size_t i = 0; i < frames; ++i) {
      const double v = env.Next();
      ASSERT_LE(std::fabs(v - previous), maxStep) << "frame " << i;
      ASSERT_GE(v, 0.0);
      previous = v;
    }
    EXPECT_LT(previous, 1e-3);
  }
}

TEST(Voices, StayInsideTheTrackAndFadeOutBeforeItsEnd) {
  using Voice = void (*)(Stereo&, const Note&);
  const Voice voices[] = {Bass, Pad, Lead, Pluck, Keys};
  for (Voice voice : voices) {
    Stereo out(ToFrame(2.0));
    voice(out, {1.5, 1.0, 60.0, 1.0, 0.0, 1.0});  // runs past the end of the track
    voice(out, {0.0, 0.2, 69.0, 1.0, -1.0, 0.5});
    double peak = 0.0;
    for (std::size_t i = 0; i < out.frames(); ++i)
      peak = std::max({peak, std::fabs(1.0 * out.left[i]), std::fabs(1.0 * out.right[i])});
    EXPECT_GT(peak, 0.01);
    EXPECT_LT(peak, 1.0);
    EXPECT_LT(std::fabs(out.left[0]), 1e-3);  // every voice fades in
  }
}

}  // namespace
}  // namespace brinefall
