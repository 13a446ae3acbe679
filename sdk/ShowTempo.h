// The show's musical grid: the soundtrack plays at 120 beats per minute, four
// beats to a bar, and each section counts its bars from its own start. The
// score that writes the music and the parts that move on it both read this
// header, so the two cannot disagree. Header-only: part libraries link no host
// code.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace tempo {

inline constexpr double kBeatSeconds = 0.5;
inline constexpr int kBeatsPerBar = 4;

// Section starts in seconds of the show, where the music and the picture change.
inline constexpr double kSectionStarts[] = {0.0, 22.5, 45.0, 53.5, 84.0, 106.0, 127.0, 161.1, 188.0, 199.0};
inline constexpr std::size_t kSectionCount = std::size(kSectionStarts);

// Where each effect part's clock starts on the timeline (the host gives a part
// the time since its first use) and the section whose music it shows, whose
// grid it keeps also while it fades in or out. The timeline script checks the
// clocks against its own table at compile time.
struct PartClock {
  std::string_view part;
  std::uint32_t startMs;
  std::size_t section;
};
inline constexpr PartClock kPartClocks[] = {
    {"e_intro", 0, 0},          {"e_blob1", 22500, 1},  {"e_land1", 45000, 2},
    {"e_greets", 53500, 3},     {"e_drev", 84000, 4},   {"e_blob2", 105000, 5},
    {"e_creds", 127000, 6},     {"e_btest", 161100, 7}, {"e_endcloth", 188000, 8},
};

// The clock of the named part; a part the show does not know (one hosted on
// its own) starts at zero on the first section's grid.
constexpr PartClock FindPartClock(std::string_view part) {
  for (const PartClock& clock : kPartClocks)
    if (clock.part == part) return clock;
  return {part, 0, 0};
}

constexpr std::int64_t SectionStartMs(std::size_t section) {
  return static_cast<std::int64_t>(kSectionStarts[section] * 1000.0 + 0.5);
}

// The section playing at `showMs` (the first one before the show starts).
constexpr std::size_t SectionAt(std::int64_t showMs) {
  std::size_t section = 0;
  while (section + 1 < kSectionCount && SectionStartMs(section + 1) <= showMs) ++section;
  return section;
}

// A moment on the grid of one section.
struct BeatPosition {
  std::size_t section = 0;
  double beats = 0;  // beats since the section's start, fractional; negative before it

  int Beat() const { return static_cast<int>(std::floor(beats)); }
  int Bar() const { return static_cast<int>(std::floor(beats / kBeatsPerBar)); }
  double BeatFraction() const { return beats - std::floor(beats); }
  double BarFraction() const {
    const double bars = beats / kBeatsPerBar;
    return bars - std::floor(bars);
  }
  // 1 on the beat, falling to 0 just before the next one; `sharpness` is the
  // exponent, higher for a shorter kick.
  float Accent(double sharpness) const { return static_cast<float>(std::pow(1.0 - BeatFraction(), sharpness)); }
  // The same on bar lines.
  float BarAccent(double sharpness) const { return static_cast<float>(std::pow(1.0 - BarFraction(), sharpness)); }
  // Seconds since the section started.
  double SectionSeconds() const { return beats * kBeatSeconds; }
};

// Counted in whole milliseconds, so that a frame on a beat is exactly on it.
constexpr BeatPosition BeatInSection(std::size_t section, std::int64_t showMs) {
  return {section, static_cast<double>(showMs - SectionStartMs(section)) / (kBeatSeconds * 1000.0)};
}

// On the grid of the section that is playing.
constexpr BeatPosition BeatAt(std::int64_t showMs) { return BeatInSection(SectionAt(showMs), showMs); }

constexpr bool PartSectionsExist() {
  for (const PartClock& clock : kPartClocks)
    if (clock.section >= kSectionCount) return false;
  return true;
}
static_assert(PartSectionsExist());

}  // namespace tempo
