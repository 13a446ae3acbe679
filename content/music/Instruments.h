// The voices of the soundtrack. Each call adds one event into a stereo track.
#pragma once

#include "content/music/Dsp.h"

namespace brinefall {

// A drum or effect hit.
struct Hit {
  double time;           // seconds
  double velocity = 1.0; // 0..1
  double pan = 0.0;      // -1 left .. +1 right
};

// A pitched note.
struct Note {
  double time;           // seconds
  double length;         // held seconds
  double pitch;          // MIDI note number
  double velocity = 1.0; // 0..1
  double pan = 0.0;
  double tone = 0.5;     // brightness 0..1, mapped by each instrument
};

void Kick(Stereo& out, const Hit& hit);
void Snare(Stereo& out, const Hit& hit);
void Clap(Stereo& out, const Hit& hit);
void ClosedHat(Stereo& out, const Hit& hit);
void OpenHat(Stereo& out, const Hit& hit);
void Shaker(Stereo& out, const Hit& hit);
void Crash(Stereo& out, const Hit& hit);
// Noise sweep rising over `length` seconds into the next section.
void Riser(Stereo& out, const Hit& hit, double length);
// Low sine falling in pitch, the weight under a drop.
void SubDrop(Stereo& out, const Hit& hit);

void Bass(Stereo& out, const Note& note);
void Pad(Stereo& out, const Note& note);
void Lead(Stereo& out, const Note& note);
void Pluck(Stereo& out, const Note& note);
// Two-operator FM electric piano.
void Keys(Stereo& out, const Note& note);

}  // namespace brinefall
