// The composition "Brinefall": every event of every track, in seconds.
#pragma once

#include <vector>

#include "content/music/Instruments.h"
#include "sdk/ShowTempo.h"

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

// The tempo and the section starts are the show's, shared with the effects.
using tempo::kBeatSeconds;
using tempo::kSectionStarts;

Score Compose();

}  // namespace brinefall
