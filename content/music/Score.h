// The composition "Brinefall": every event of every track, in seconds.
#pragma once

#include <vector>

#include "content/music/Instruments.h"

namespace brinefall {

struct RiserHit {
  Hit hit;
  double length;
};

struct Score {
  std::vector<Hit> kick, snare, clap, closedHat, openHat, shaker, crash, subDrop;
  std::vector<RiserHit> riser;
  std::vector<Note> bass, pad, lead, pluck, keys;
  double lengthSeconds = 0.0;  // where the music has faded out
};

// Section starts in seconds, matching the picture's scene changes.
inline constexpr double kSectionStarts[] = {0.0,   22.5,  45.0,  53.5,  84.0,
                                            106.0, 127.0, 161.1, 188.0, 199.0};
inline constexpr double kBeatSeconds = 0.5;  // 120 beats per minute, four beats a bar

Score Compose();

}  // namespace brinefall
