// Beyond the FMOD calls: the output's sample clock, and a virtual output for
// programs that run the show off-line (the capture tool), fed by the same
// decoder and spectrum as the device output.
#pragma once

#include <cstddef>
#include <cstdint>

#include <fmod.h>

namespace zek::sound {

// Before FSOUND_Init: open no device; the caller advances the output with
// RenderVirtualOutput instead.
void UseVirtualOutput(bool enable);

// Virtual output only: mixes the next `count` interleaved stereo float frames
// as a device would take them, waiting for the decoder where needed; the
// spectrum sees them. `frames` may be null. False without a virtual output.
bool RenderVirtualOutput(float* frames, std::size_t count);

// Virtual output only: every stream started and not stopped plays again
// from its beginning, the output's position goes back to 0 and the spectrum
// forgets what it heard, as if the streams had just been started (a preview
// that moves its clock back). False without a virtual output.
bool RewindVirtualOutput();

// Frames the output has taken since FSOUND_Init.
std::uint64_t OutputPosition();

// OutputPosition() when the stream was last started by FSOUND_Stream_Play.
std::uint64_t StreamPlayPosition(FSOUND_STREAM* stream);

}  // namespace zek::sound
