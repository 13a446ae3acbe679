/*
 * Composes the score afresh in each test and checks its notes against the shared section starts.
 * One test checks the key of the pitched tracks, the other checks timing limits and that a pad
 * note begins at each section start.
 */
#include <gtest/gtest.h>

#include "content/music/Score.h"

namespace brinefall {
namespace {

// Pitch classes of a natural minor key, relative to its tonic.
bool InMinorKey(int pitch, int tonic) {
  constexpr bool kMinor[12] = {1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0};
  // The second modulo keeps the index in range below the tonic: pitch 55 against 57 gives -2, then
  // 10, which is in the key.
  return kMinor[((pitch - tonic) % 12 + 12) % 12];
}

TEST(Score, EveryPitchedNoteIsInTheKeyOfItsSection) {
  const Score score = Compose();
  constexpr int kA = 57, kB = 59;  // the climax is a whole tone up, in B minor
  // The range is half open, so a note exactly at climaxTo is already judged in A minor again.
  const double climaxFrom = kSectionStarts[7], climaxTo = kSectionStarts[8];
  struct Track {
    const char* name;
    const std::vector<Note>* notes;
  };
  for (const Track t : {Track{"bass", &score.bass}, Track{"pad", &score.pad}, Track{"lead", &score.lead},
                        Track{"pluck", &score.pluck}, Track{"keys", &score.keys}}) {
    // An empty track would pass the loop below without checking anything.
    ASSERT_FALSE(t.notes->empty()) << t.name;
    for (const Note& n : *t.notes) {
      const bool climax = n.time >= climaxFrom && n.time < climaxTo;
      EXPECT_TRUE(InMinorKey(static_cast<int>(n.pitch), climax ? kB : kA))
          << t.name << " note " << n.pitch << " at " << n.time << " s";
    }
  }
}

TEST(Score, EverythingStartsBeforeTheEndAndEachSectionOpensWithNewHarmony) {
  const Score score = Compose();
  for (const auto* hits : {&score.kick, &score.snare, &score.clap, &score.crash})
    for (const Hit& h : *hits) EXPECT_LT(h.time, 201.0);
  for (const Note& n : score.pad) EXPECT_LT(n.time + n.length, score.lengthSeconds);
  for (double start : kSectionStarts) {
    // Start times are computed in floating point, so a microsecond of difference is accepted.
    const bool chordStarts = std::any_of(score.pad.begin(), score.pad.end(),
                                         [&](const Note& n) { return std::fabs(n.time - start) < 1e-6; });
    EXPECT_TRUE(chordStarts) << "no chord at " << start << " s";
  }
}

}  // namespace
}  // namespace brinefall
