// The FMOD entry points: argument checks and handle conversions over the core.
#include <fmod.h>

#include "sound_output.h"
#include "sound_system.h"

using zek::sound::SoundSystem;
using zek::sound::Stream;

namespace {

SoundSystem& Core() { return SoundSystem::Instance(); }

// Stream handles are the core's Stream objects; a handle the core did not
// hand out is rejected before it is used.
Stream* FromHandle(FSOUND_STREAM* handle) {
  auto* stream = reinterpret_cast<Stream*>(handle);
  return Core().IsOpen(stream) ? stream : nullptr;
}

// The one FFT unit: its address is the handle.
char fftUnit;
FSOUND_DSPUNIT* FftUnitHandle() { return reinterpret_cast<FSOUND_DSPUNIT*>(&fftUnit); }

}  // namespace

extern "C" {

float F_API FSOUND_GetVersion(void) { return FMOD_VERSION; }

signed char F_API FSOUND_SetOutput(int outputtype) { return Core().SetOutputType(outputtype); }

signed char F_API FSOUND_Init(int mixrate, int maxsoftwarechannels, unsigned int /*flags*/) {
  // The focus flags choose between windows on Windows; here sound never
  // depends on focus.
  return Core().Init(mixrate, maxsoftwarechannels);
}

void F_API FSOUND_Close(void) { Core().Close(); }

int F_API FSOUND_GetError(void) { return Core().Error(); }

FSOUND_STREAM* F_API FSOUND_Stream_OpenFile(const char* filename, unsigned int /*mode*/, int /*length*/) {
  return reinterpret_cast<FSOUND_STREAM*>(Core().OpenStream(filename));
}

int F_API FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream) {
  Stream* s = FromHandle(stream);
  if (!s) return Core().Fail(FMOD_ERR_INVALID_PARAM, -1);
  return Core().Play(channel, s);
}

signed char F_API FSOUND_Stream_Stop(FSOUND_STREAM* stream) {
  Stream* s = FromHandle(stream);
  return s ? Core().Stop(s) : Core().Fail(FMOD_ERR_INVALID_PARAM, false);
}

signed char F_API FSOUND_Stream_Close(FSOUND_STREAM* stream) {
  Stream* s = FromHandle(stream);
  return s ? Core().CloseStream(s) : Core().Fail(FMOD_ERR_INVALID_PARAM, false);
}

FSOUND_DSPUNIT* F_API FSOUND_DSP_GetFFTUnit(void) { return FftUnitHandle(); }

void F_API FSOUND_DSP_SetActive(FSOUND_DSPUNIT* unit, signed char active) {
  if (unit != FftUnitHandle()) {
    Core().Fail(FMOD_ERR_INVALID_PARAM, 0);
    return;
  }
  Core().SetSpectrumActive(active != 0);
}

float* F_API FSOUND_DSP_GetSpectrum(void) { return Core().ComputeSpectrum(); }

}  // extern "C"

namespace zek::sound {

void UseVirtualOutput(bool enable) { Core().UseVirtualOutput(enable); }

bool RenderVirtualOutput(float* frames, std::size_t count) { return Core().RenderVirtual(frames, count); }

bool RewindVirtualOutput() { return Core().RewindVirtual(); }

std::uint64_t OutputPosition() { return Core().Position(); }

std::uint64_t StreamPlayPosition(FSOUND_STREAM* stream) {
  Stream* s = FromHandle(stream);
  return s ? s->playPosition : 0;
}

}  // namespace zek::sound
