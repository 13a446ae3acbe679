// Loudness measurement (ITU-R BS.1770 integrated loudness, true peak) and the final limiter.
#pragma once

#include "content/music/Dsp.h"

namespace brinefall {

// Integrated, gated loudness of a stereo signal in LUFS; -inf for silence.
double IntegratedLoudness(const Stereo& signal);

// Highest inter-sample peak (4x oversampled) in dBFS.
double TruePeakDb(const Stereo& signal);

// Look-ahead brick-wall limiter on both channels together: no sample exceeds `ceiling`
// (linear), gain reductions are reached smoothly over the look-ahead and released slowly.
void Limit(Stereo& signal, double ceiling, double lookaheadSeconds, double releaseSeconds);

struct MasterResult {
  double loudnessLufs;
  double truePeakDb;
  double gainDb;
};

// Gain, limiting and measurement repeated until the loudness is within 0.1 LU of the target
// and the true peak below the ceiling.
MasterResult Master(Stereo& mix, double targetLufs, double truePeakCeilingDb);

}  // namespace brinefall
