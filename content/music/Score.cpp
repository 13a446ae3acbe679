/*
 * Writes the whole piece as timed events into the lists of a Score. Chords and phrases are
 * constant tables, and a Section places them on a bar grid that begins at its own start time,
 * converting beats to seconds and transposing pitches. One function per part of the piece layers
 * drums, bass, chords and melody through those helpers, and Compose calls them in playing order
 * with the length of each part in beats. Most helpers drop events that would start after the part
 * ends, so bar ranges can be written generously.
 */
#include "content/music/Score.h"

#include <array>
#include <initializer_list>

namespace brinefall {
namespace {

// A chord: the bass root and a four-note voicing around A4, where the melody sits too.
struct Chord {
  int root;
  std::array<int, 4> voicing;
};

// Roots lie between 36 and 45 and voicings between 60 and 77. Each voicing is listed from low to
// high, and ChordStabs relies on this when it lowers the first note by an octave.
constexpr Chord Am{45, {64, 69, 72, 76}}, F{41, {65, 69, 72, 77}}, C{36, {64, 67, 72, 76}},
    G{43, {62, 67, 71, 74}}, Em{40, {64, 67, 71, 76}}, Dm7{38, {62, 65, 69, 72}},
    Cmaj7{36, {60, 64, 67, 71}}, Am7{45, {60, 64, 67, 69}};

using Progression = std::array<Chord, 4>;
// Progressions are indexed with bar % 4, so the chord changes every bar and bar 0 of each section
// starts on the first chord.
constexpr Progression kMain{Am, F, C, G};  // the theme's home
constexpr Progression kTree{F, G, Em, Am};
constexpr Progression kCredits{Dm7, G, Cmaj7, Am7};

// A melody phrase over four bars: (beat, beats held, MIDI note).
struct MelodyNote {
  // Beats count from the start of the phrase, not of the section; Melody adds the bar offset.
  double beat, length;
  int pitch;
};
using Phrase = std::vector<MelodyNote>;

const Phrase kThemeA = {{0, 1.5, 76},  {1.5, 0.5, 74}, {2, 1, 72},     {3, 0.5, 74},
                        {3.5, 0.5, 76}, {4, 1.5, 77},  {5.5, 0.5, 76}, {6, 1.5, 72},
                        {7.5, 0.5, 69}, {8, 1.5, 79},  {9.5, 0.5, 76}, {10, 1, 72},
                        {11, 0.5, 76}, {11.5, 0.5, 79}, {12, 1.5, 74}, {13.5, 0.5, 71},
                        {14, 1, 74},   {15, 1, 76}};
const Phrase kThemeB = {{0, 1, 81},     {1, 0.5, 79},   {1.5, 1, 76},  {2.5, 0.5, 74},
                        {3, 1, 76},     {4, 1, 77},     {5, 0.5, 76},  {5.5, 0.5, 74},
                        {6, 1.5, 72},   {7.5, 0.5, 74}, {8, 1.5, 76},  {9.5, 0.5, 79},
                        {10, 0.5, 76},  {10.5, 0.5, 74}, {11, 1, 72},  {12, 1, 71},
                        {13, 0.5, 72},  {13.5, 0.5, 74}, {14, 2, 71}};
// The notes held for 0.75 beats are followed by a rest of a quarter beat, which gives the line its
// syncopation.
const Phrase kRiff = {{0, 0.5, 69},    {0.5, 0.5, 72},   {1, 0.5, 76},   {1.5, 0.75, 81},
                      {2.5, 0.5, 79},  {3, 0.5, 76},     {3.5, 0.5, 72}, {4, 0.5, 69},
                      {4.5, 0.5, 72},  {5, 0.5, 77},     {5.5, 0.75, 81}, {6.5, 0.5, 79},
                      {7, 1, 77},      {8, 0.5, 67},     {8.5, 0.5, 72}, {9, 0.5, 76},
                      {9.5, 0.75, 79}, {10.5, 0.5, 76},  {11, 0.5, 74},  {11.5, 0.5, 72},
                      {12, 0.5, 71},   {12.5, 0.5, 74},  {13, 0.5, 79},  {13.5, 0.75, 83},
                      {14.5, 0.5, 81}, {15, 1, 79}};
const Phrase kTreeCall = {{0, 3, 72}, {3, 1, 74}, {4, 3, 74}, {7, 1, 71},
                          {8, 2, 71}, {10, 2, 67}, {12, 4, 69}};
const Phrase kTreeAnswer = {{0, 2, 81}, {2, 2, 77}, {4, 2, 79}, {6, 2, 74},
                            {8, 2, 76}, {10, 2, 71}, {12, 4, 72}};
const Phrase kCreditsCall = {{0, 1, 77}, {1, 1, 76}, {2, 2, 74}, {4, 1, 74},
                             {5, 0.5, 71}, {5.5, 0.5, 74}, {6, 2, 79}, {8, 1, 76},
                             {9, 1, 79}, {10, 1.5, 83}, {11.5, 0.5, 81}, {12, 3, 76},
                             {15, 1, 72}};
// Matches kCreditsCall up to beat 12, then climbs to 81 where the call falls to 72.
const Phrase kCreditsAnswer = {{0, 1, 77}, {1, 1, 76}, {2, 2, 74}, {4, 1, 74},
                               {5, 0.5, 71}, {5.5, 0.5, 74}, {6, 2, 79}, {8, 1, 76},
                               {9, 1, 79}, {10, 1.5, 83}, {11.5, 0.5, 81}, {12, 1, 79},
                               {13, 1, 76}, {14, 2, 81}};

// Writes the events of one section on its own bar grid, which starts at the section's start.
class Section {
 public:
  // Keeps a reference to the score, so the score must outlive the section. The transposition
  // affects pitched notes only, not hits.
  Section(Score& score, double startSeconds, double beats, int transpose = 0)
      : score_(score), start_(startSeconds), beats_(beats), transpose_(transpose) {}

  double Time(double beat) const { return start_ + beat * kBeatSeconds; }
  // Rounds down to whole bars: 46.5 beats give 11 bars, and the remaining 2.5 beats are left for a
  // fill.
  int Bars() const { return static_cast<int>(beats_ / 4.0); }
  double Beats() const { return beats_; }

  void Hits(std::vector<Hit>& track, int firstBar, int endBar, std::initializer_list<double> beats,
            double velocity, double pan = 0.0) {
    // endBar is exclusive here and in the other helpers, so 0 to 4 covers four bars.
    for (int bar = firstBar; bar < endBar; ++bar)
      for (double beat : beats) Add(track, bar * 4 + beat, velocity, pan);
  }
  void Add(std::vector<Hit>& track, double beat, double velocity, double pan = 0.0) {
    // Only the start is checked; a hit just before the end may still ring into the next section.
    if (beat < beats_) track.push_back({Time(beat), velocity, pan});
  }
  // Sixteenth-note hats with accents on the off-beats and a little left-right movement.
  void Sixteenths(std::vector<Hit>& track, int firstBar, int endBar, double velocity) {
    for (int step = firstBar * 16; step < endBar * 16; ++step) {
      // With a velocity of 0.6, the four steps of a beat get 0.42, 0.33, 0.6 and 0.33.
      const double accent = step % 4 == 2 ? 1.0 : step % 2 ? 0.55 : 0.7;
      Add(track, step * 0.25, velocity * accent, step % 2 ? 0.35 : 0.15);
    }
  }
  // A snare run that speeds up from eighths to sixteenths and grows louder.
  void SnareRoll(double fromBeat, double toBeat, double startVelocity) {
    // The small tolerance keeps rounding from adding an extra hit at toBeat. An empty range ends
    // at once, before the division below can meet a zero.
    for (double beat = fromBeat; beat < toBeat - 1e-9;) {
      const double x = (beat - fromBeat) / (toBeat - fromBeat);
      Add(score_.snare, beat, startVelocity + (1.0 - startVelocity) * x, 0.1 * (x - 0.5));
      // From beat 8 to 16, for instance, there are eight hits half a beat apart and then, from
      // beat 12 on, sixteen a quarter beat apart.
      beat += x < 0.5 ? 0.5 : 0.25;
    }
  }
  void Riser(double fromBeat, double toBeat, double velocity) {
    // Not limited to the section: a riser may end beyond it and overlap the start of the next.
    score_.riser.push_back({{Time(fromBeat), velocity, 0.0}, (toBeat - fromBeat) * kBeatSeconds});
  }
  void Impact(double velocity) {
    Add(score_.crash, 0, velocity);
    Add(score_.subDrop, 0, velocity);
  }

  void Pads(const Progression& chords, int firstBar, int endBar, double tone, double velocity,
            int octave = 0) {
    for (int bar = firstBar; bar < endBar; ++bar) {
      const Chord& chord = chords[bar % 4];
      // Shortens a chord in an incomplete last bar so that it stops with the section. Each bar in
      // the range must begin before the section ends, or the held time would be zero or negative.
      const double held = std::min(4.0, beats_ - bar * 4) * kBeatSeconds;
      for (std::size_t v = 0; v < chord.voicing.size(); ++v) {
        const double pan = v % 2 ? 0.45 : -0.45;
        score_.pad.push_back(
            {Time(bar * 4), held, Pitch(chord.voicing[v] + 12 * octave), velocity, pan, tone});
      }
    }
  }
  // Bass on each eighth: the root, with the octave above on the off-beats when `octaves`.
  void BassEighths(const Progression& chords, int firstBar, int endBar, double tone, bool octaves) {
    for (int bar = firstBar; bar < endBar; ++bar)
      for (int step = 0; step < 8; ++step) {
        // The octave is added on odd steps only, which are the off-beats when a bar is counted in
        // eighths.
        const int root = chords[bar % 4].root + (octaves && step % 2 ? 12 : 0);
        Bass(bar * 4 + step * 0.5, 0.4, root, step % 2 ? 0.9 : 0.75, tone);
      }
  }
  void BassSixteenths(const Progression& chords, int firstBar, int endBar, double tone) {
    // Root, fifth and octave only: right over every chord of the progressions.
    static constexpr int kShape[16] = {0, 0, 12, 0, 0, 12, 0, 7, 0, 0, 12, 0, 0, 12, 19, 7};
    // A note fills 0.2 of its 0.25 beat, leaving a gap that keeps the line articulated. Over a
    // root of 45, the last two steps play 64 and 52.
    for (int bar = firstBar; bar < endBar; ++bar)
      for (int step = 0; step < 16; ++step)
        Bass(bar * 4 + step * 0.25, 0.2, chords[bar % 4].root + kShape[step],
             step % 4 == 2 ? 0.95 : 0.75, tone);
  }
  void BassHeld(const Progression& chords, int firstBar, int endBar, double tone,
                std::initializer_list<double> beats, double length) {
    // Length is in beats and is not shortened at the bar line or the section end, so a long note
    // may overlap the next one.
    for (int bar = firstBar; bar < endBar; ++bar)
      for (double beat : beats) Bass(bar * 4 + beat, length, chords[bar % 4].root, 0.85, tone);
  }
  // Arpeggio over the chord voicing, an octave up every other cycle; `step` in beats.
  void Arpeggio(std::vector<Note>& track, const Progression& chords, int firstBar, int endBar,
                double step, double tone, double velocity, int octave = 0) {
    static constexpr int kOrder[8] = {0, 1, 2, 3, 1, 2, 3, 2};
    // Runs on across bars instead of restarting, so the octave pattern depends on the step.
    // Quarter-beat steps play both octaves within a bar, while half-beat steps change octave from
    // one bar to the next.
    int count = 0;
    for (int bar = firstBar; bar < endBar; ++bar)
      for (double beat = 0; beat < 4.0 - 1e-9; beat += step, ++count) {
        const Chord& chord = chords[bar % 4];
        // Over Am the first cycle is 64, 69, 72, 76, 69, 72, 76, 72, and the second repeats it 12
        // semitones higher.
        const int note = chord.voicing[kOrder[count % 8]] + 12 * (octave + (count / 8) % 2);
        const double accent = count % 4 == 0 ? 1.0 : 0.75;
        Note n{Time(bar * 4 + beat), step * kBeatSeconds * 0.8, Pitch(note), velocity * accent,
               count % 2 ? 0.55 : -0.55, tone};
        if (bar * 4 + beat < beats_) track.push_back(n);
      }
  }
  // A phrase is written over a whole progression, so it starts on a bar where one starts.
  void Melody(std::vector<Note>& track, const Phrase& phrase, int firstBar, double tone,
              double velocity, int octave = 0, double untilBeat = 16.0) {
    for (const auto& m : phrase) {
      // Leaves out notes that start at or after untilBeat, so a phrase can be cut to fit a shorter
      // stretch; a note already sounding is not trimmed by it.
      if (m.beat >= untilBeat) continue;
      const double beat = firstBar * 4 + m.beat;
      if (beat >= beats_) continue;
      // Cuts the last note at the section end, then holds 92 % of what is left so that repeated
      // pitches are heard as separate notes: 1.5 beats become 1.38.
      const double held = std::min(m.length, beats_ - beat) * kBeatSeconds * 0.92;
      track.push_back({Time(beat), held, Pitch(m.pitch + 12 * octave), velocity, 0.0, tone});
    }
  }
  void ChordStabs(std::vector<Note>& track, const Progression& chords, int firstBar, int endBar,
                  std::initializer_list<double> beats, double length, double tone,
                  double velocity) {
    for (int bar = firstBar; bar < endBar; ++bar)
      for (double beat : beats)
        for (std::size_t v = 0; v < 4; ++v) {
          const double at = bar * 4 + beat;
          if (at >= beats_) continue;
          // The lowest voice goes down an octave to open up the chord: Am becomes 52, 69, 72, 76.
          // Voices alternate between left and right.
          track.push_back({Time(at), length * kBeatSeconds, Pitch(chords[bar % 4].voicing[v] - 12 * (v == 0)),
                           velocity, v % 2 ? 0.3 : -0.3, tone});
        }
  }

 private:
  double Pitch(int note) const { return note + transpose_; }
  void Bass(double beat, double beats, int note, double velocity, double tone) {
    // Every bass helper ends here, so the limit at the section end and the transposition are
    // applied in one place.
    if (beat < beats_) score_.bass.push_back({Time(beat), beats * kBeatSeconds, Pitch(note), velocity, 0.0, tone});
  }

  Score& score_;
  double start_, beats_;
  int transpose_;
};

double SectionBeats(std::size_t index, double endSeconds) {
  // A section lasts until the next one starts; the last has no successor and runs to endSeconds.
  const double next = index + 1 < std::size(kSectionStarts) ? kSectionStarts[index + 1] : endSeconds;
  return (next - kSectionStarts[index]) / kBeatSeconds;
}

// Quiet opening: dark pads, a music-box melody, the bass and a riser arriving late.
void Intro(Score& s, double beats) {
  Section x(s, kSectionStarts[0], beats);
  x.Pads(kMain, 0, 12, 0.2, 0.7, -1);
  // Melody and arpeggio an octave down: the quiet opening keeps the upper mid-range free.
  x.Melody(s.keys, kThemeA, 4, 0.35, 0.4, -1);
  x.Arpeggio(s.pluck, kMain, 4, 11, 0.5, 0.15, 0.3, -1);
  x.BassHeld(kMain, 8, 11, 0.05, {0.0}, 3.5);
  // Begins while the bass is playing and continues past its last bar, leading into the next
  // section.
  x.Riser(36, 45, 0.6);
}

// The beat arrives: kick and bass first, then snare, hats and the theme.
void FirstGroove(Score& s, double beats) {
  Section x(s, kSectionStarts[1], beats);
  x.Impact(0.8);
  x.Hits(s.kick, 0, 11, {0, 1, 2, 3}, 0.95);
  x.Hits(s.closedHat, 0, 4, {0.5, 1.5, 2.5, 3.5}, 0.6, 0.25);
  x.Sixteenths(s.closedHat, 4, 11, 0.6);
  x.Hits(s.snare, 4, 11, {1, 3}, 0.8);
  x.Hits(s.clap, 8, 11, {1, 3}, 0.6);
  x.BassEighths(kMain, 0, 11, 0.35, false);
  x.Pads(kMain, 0, 12, 0.35, 0.6);
  x.Arpeggio(s.pluck, kMain, 0, 11, 0.25, 0.3, 0.22);
  x.Melody(s.lead, kThemeA, 4, 0.35, 0.8);
  // Stops after 12 beats because the groove ends at bar 11; the snare roll takes over at beat 44.
  x.Melody(s.lead, kThemeB, 8, 0.4, 0.8, 0, 12.0);
  x.SnareRoll(44, 45, 0.7);
  x.Add(s.openHat, 44.5, 0.7);
}

// A short breakdown that builds to the drop at the greetings.
void Breakdown(Score& s, double beats) {
  Section x(s, kSectionStarts[2], beats);
  x.Add(s.crash, 0, 0.6);
  x.Pads(kMain, 0, 4, 0.3, 0.65);
  x.Arpeggio(s.pluck, kMain, 0, 4, 0.25, 0.45, 0.3);
  // The kick drops out after two bars, exactly where the snare roll starts, so the build-up is
  // carried by the roll and the riser.
  x.Hits(s.kick, 0, 2, {0, 1, 2, 3}, 0.6);
  x.SnareRoll(8, 16, 0.3);
  x.Riser(0, 16.5, 0.9);
}

// The drop: full drums, octave bass, bright pads and both halves of the theme.
void Drop(Score& s, double beats, int transpose) {
  // A non-zero transposition also selects the later start time, so the caller must pass the length
  // of that same section: index 7 when transposed, 3 otherwise.
  const double start = transpose ? kSectionStarts[7] : kSectionStarts[3];
  Section x(s, start, beats, transpose);
  const int bars = x.Bars();
  x.Impact(1.0);
  // Starts at bar 4 because Impact has already placed the crash of bar 0.
  for (int bar = 4; bar < bars; bar += 4) x.Add(s.crash, bar * 4, 0.7);
  x.Hits(s.kick, 0, bars, {0, 1, 2, 3}, 1.0);
  x.Hits(s.snare, 0, bars, {1, 3}, 0.9);
  x.Hits(s.clap, 0, bars, {1, 3}, 0.75);
  x.Sixteenths(s.closedHat, 0, bars, 0.75);
  x.Hits(s.openHat, 0, bars, {0.5, 1.5, 2.5, 3.5}, 0.5, -0.2);
  x.BassEighths(kMain, 0, bars, transpose ? 0.8 : 0.6, true);
  const double brightness = transpose ? 0.85 : 0.7;
  // One bar more than the drums, so the chords also sound under the fill; Pads shortens that bar
  // to the beats that remain.
  x.Pads(kMain, 0, bars + 1, brightness, 0.75);
  x.ChordStabs(s.pluck, kMain, 0, bars, {0.5, 1.5, 2.75, 3.5}, 0.35, brightness * 0.7, 0.28);
  const Phrase* order[] = {&kThemeA, &kThemeB, &kThemeA, &kThemeB};
  // A new phrase starts every four bars, alternating the two themes, and Melody cuts the last one
  // if the section ends inside it.
  for (int phrase = 0; phrase * 4 < bars; ++phrase)
    x.Melody(s.lead, *order[phrase % 4], phrase * 4, brightness, 0.9);
  // The fill occupies the beats left over after the last whole bar. If none are left, SnareRoll
  // adds nothing.
  const double fillFrom = bars * 4;
  x.SnareRoll(fillFrom, x.Beats(), 0.7);
  x.Riser(fillFrom - 8, x.Beats(), 0.6);
}

// The tree: half-time drums, a wide delayed arpeggio and a slow melody.
void Tree(Score& s, double beats) {
  Section x(s, kSectionStarts[4], beats);
  x.Add(s.crash, 0, 0.7);
  x.Hits(s.kick, 0, 11, {0, 2.5}, 0.9);
  x.Hits(s.snare, 0, 11, {2}, 0.75);
  x.Hits(s.closedHat, 0, 11, {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5}, 0.5, 0.3);
  x.Sixteenths(s.shaker, 2, 11, 0.35);
  x.BassHeld(kTree, 0, 11, 0.3, {0, 2.5}, 1.8);
  x.Pads(kTree, 0, 11, 0.45, 0.6);
  x.Arpeggio(s.pluck, kTree, 0, 11, 0.25, 0.5, 0.3);
  x.Melody(s.lead, kTreeCall, 4, 0.25, 0.7);
  // The answer enters when the call's four bars are over and loses its last bar, since drums and
  // bass stop at bar 11.
  x.Melody(s.lead, kTreeAnswer, 8, 0.3, 0.75, 0, 12.0);
  x.Riser(36, 44, 0.7);
  x.SnareRoll(40, 44, 0.4);
}

// Second peak: rolling sixteenth bass under the riff.
void Riff(Score& s, double beats) {
  Section x(s, kSectionStarts[5], beats);
  x.Impact(0.9);
  x.Add(s.crash, 16, 0.7);
  x.Add(s.crash, 32, 0.7);
  x.Hits(s.kick, 0, 10, {0, 1, 2, 3}, 1.0);
  x.Hits(s.clap, 0, 10, {1, 3}, 0.85);
  x.Hits(s.snare, 2, 10, {1, 3}, 0.6);
  x.Sixteenths(s.closedHat, 0, 10, 0.7);
  x.Hits(s.openHat, 0, 10, {0.5, 1.5, 2.5, 3.5}, 0.45, -0.2);
  x.BassSixteenths(kMain, 0, 10, 0.65);
  x.Pads(kMain, 0, 11, 0.6, 0.65);
  x.Melody(s.lead, kRiff, 0, 0.55, 0.85);
  x.Melody(s.lead, kRiff, 4, 0.6, 0.85);
  // Only the first half of the third pass is played, because the beat ends at bar 10 and the roll
  // follows from beat 40.
  x.Melody(s.lead, kRiff, 8, 0.65, 0.85, 0, 8.0);
  x.SnareRoll(40, 42, 0.6);
}

// The credits: a relaxed groove with electric piano.
void Credits(Score& s, double beats) {
  Section x(s, kSectionStarts[6], beats);
  x.Add(s.crash, 0, 0.6);
  x.Hits(s.kick, 0, 16, {0, 2, 2.75}, 0.75);
  x.Hits(s.clap, 0, 16, {1, 3}, 0.45, 0.1);
  x.Sixteenths(s.shaker, 0, 16, 0.4);
  x.Hits(s.closedHat, 1, 16, {0.5, 1.5, 2.5, 3.5}, 0.35, 0.3);
  // Bass and chords go on for one bar after the drum pattern ends at bar 16, under the snare roll
  // from beat 64 to 68.
  x.BassHeld(kCredits, 0, 17, 0.3, {0, 1.5, 2.5}, 0.7);
  x.Pads(kCredits, 0, 18, 0.3, 0.45);
  x.ChordStabs(s.keys, kCredits, 0, 17, {0, 1.5, 2.5}, 1.0, 0.5, 0.35);
  x.Melody(s.lead, kCreditsCall, 0, 0.15, 0.6);
  x.Melody(s.lead, kCreditsAnswer, 4, 0.2, 0.65);
  x.Melody(s.lead, kCreditsCall, 8, 0.2, 0.65);
  x.Melody(s.lead, kCreditsAnswer, 12, 0.15, 0.6);
  x.Riser(60, 68.2, 0.7);
  x.SnareRoll(64, 68, 0.4);
}

// Calm outro back home, then the last chord.
void Outro(Score& s, double outroBeats, double lastBeats) {
  Section x(s, kSectionStarts[8], outroBeats);
  x.Add(s.crash, 0, 0.6);
  x.Add(s.subDrop, 0, 0.6);
  x.Add(s.kick, 0, 0.8);
  x.Pads(kMain, 0, 6, 0.25, 0.6, -1);
  x.BassHeld(kMain, 0, 4, 0.1, {0}, 3.5);
  x.Arpeggio(s.pluck, kMain, 0, 5, 0.5, 0.2, 0.25, -1);
  x.Melody(s.keys, kThemeA, 0, 0.3, 0.4, -1);
  // The last chord has its own grid because it starts at its own section time instead of on the
  // outro's bars.
  Section last(s, kSectionStarts[9], lastBeats);
  // An A minor chord with an added ninth (71). These notes bypass the helpers, so pitches are
  // absolute and lengths are in seconds, not beats.
  for (int note : {57, 64, 69, 71, 72, 76})
    s.pad.push_back({last.Time(0), 1.2, static_cast<double>(note), 0.45, note % 2 ? 0.4 : -0.4, 0.2});
  s.keys.push_back({last.Time(0), 1.0, 81.0, 0.3, 0.0, 0.2});
  s.bass.push_back({last.Time(0), 1.2, 33.0, 0.6, 0.0, 0.05});
}

}  // namespace

Score Compose() {
  Score s;
  // Slightly longer than the 201 s at which the last section ends, which leaves 0.3 s for tails;
  // the mix fade is measured back from this value.
  s.lengthSeconds = 201.3;
  const double end = 201.0;
  // Each index must match the entry of kSectionStarts that the function uses, or its events would
  // be cut at the wrong beat.
  Intro(s, SectionBeats(0, end));
  FirstGroove(s, SectionBeats(1, end));
  Breakdown(s, SectionBeats(2, end));
  Drop(s, SectionBeats(3, end), 0);
  Tree(s, SectionBeats(4, end));
  Riff(s, SectionBeats(5, end));
  Credits(s, SectionBeats(6, end));
  Drop(s, SectionBeats(7, end), 2);  // the climax, a whole tone higher
  Outro(s, SectionBeats(8, end), SectionBeats(9, end));
  return s;
}

}  // namespace brinefall
