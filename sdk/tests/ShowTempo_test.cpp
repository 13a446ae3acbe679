#include "sdk/ShowTempo.h"

#include <gtest/gtest.h>

namespace {

struct GridCase {
  std::int64_t showMs;
  std::size_t section;
  int beat, bar;
  double beatFraction;
};

TEST(ShowTempo, PlacesEveryMomentOnItsSectionsGrid) {
  const GridCase cases[] = {
      {0, 0, 0, 0, 0.0},           // the show's first frame
      {22499, 0, 44, 11, 0.998},   // the last beat of the opening
      {22500, 1, 0, 0, 0.0},       // the next section starts its own count
      {161100, 7, 0, 0, 0.0},      // a start that is not a whole number of beats after the last
      {161350, 7, 0, 0, 0.5},
      {163100, 7, 4, 1, 0.0},      // a bar line, exactly on it
      {205000, 9, 12, 3, 0.0},     // past the last start: still the last section
  };
  for (const GridCase& c : cases) {
    const tempo::BeatPosition at = tempo::BeatAt(c.showMs);
    EXPECT_EQ(at.section, c.section) << c.showMs;
    EXPECT_EQ(at.Beat(), c.beat) << c.showMs;
    EXPECT_EQ(at.Bar(), c.bar) << c.showMs;
    EXPECT_NEAR(at.BeatFraction(), c.beatFraction, 1e-9) << c.showMs;
  }
}

TEST(ShowTempo, AccentPeaksOnTheBeatAndFadesBeforeTheNext) {
  EXPECT_FLOAT_EQ(tempo::BeatAt(163100).Accent(3), 1.0f);
  EXPECT_FLOAT_EQ(tempo::BeatAt(163350).Accent(3), 0.125f);
  EXPECT_LT(tempo::BeatAt(163599).Accent(3), 1e-6f);
  EXPECT_FLOAT_EQ(tempo::BeatAt(163100).BarAccent(2), 1.0f);
  EXPECT_FLOAT_EQ(tempo::BeatAt(164100).BarAccent(2), 0.25f);
}

TEST(ShowTempo, APartKeepsItsSectionsGridWhileItFadesIn) {
  // The cool blobs are first drawn a second before their section starts.
  const tempo::PartClock clock = tempo::FindPartClock("e_blob2");
  const tempo::BeatPosition early = tempo::BeatInSection(clock.section, clock.startMs + 250);
  EXPECT_DOUBLE_EQ(early.beats, -1.5);
  EXPECT_EQ(early.Beat(), -2);
  EXPECT_DOUBLE_EQ(early.BeatFraction(), 0.5);
  EXPECT_EQ(tempo::FindPartClock("partview_only").startMs, 0u);
}

}  // namespace
