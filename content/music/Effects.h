// Send effects and dynamics applied to whole tracks.
#pragma once

#include <functional>

#include "content/music/Dsp.h"

namespace brinefall {

// Stereo plate-like reverb (parallel damped combs, then series all-passes), wet only.
void Reverb(const Stereo& in, Stereo& wet, double decay, double damping, double predelaySeconds);

// Ping-pong echo, wet only: the first repeat comes from the left, the next from the right.
void PingPongDelay(const Stereo& in, Stereo& wet, double delaySeconds, double feedback,
                   double toneHz);

// Multiplies a track by gain(t) sample by sample (side-chain ducking, fades).
void ApplyGain(Stereo& track, const std::function<double(double)>& gain);

// out += in * gain
void MixInto(Stereo& out, const Stereo& in, double gain);

}  // namespace brinefall
