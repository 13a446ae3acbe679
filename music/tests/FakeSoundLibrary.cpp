// Defined in the test program, these take the place of the sound layer's
// functions for every caller linked into it.
#include "FakeSoundLibrary.h"

#include <cstdarg>
#include <cstdio>

namespace fake_sound {

// Read at the moment of each call, so a test must change it before calling the code under test.
Setup setup;
std::vector<std::string> calls;
float spectrum[512];

namespace {
// Only the addresses of these two matter: they serve as distinct, non-null handles and are never
// used as real library objects.
char streamObject, unitObject;

// Formats a call as text and appends it to the list. The attribute lets the compiler check the
// arguments against the format; a text over 255 characters is cut off, not overrun.
__attribute__((format(printf, 1, 2))) void Record(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  calls.emplace_back(text);
}
}  // namespace

FSOUND_STREAM* StreamHandle() { return reinterpret_cast<FSOUND_STREAM*>(&streamObject); }
FSOUND_DSPUNIT* FftUnitHandle() { return reinterpret_cast<FSOUND_DSPUNIT*>(&unitObject); }

// Restores the default answers and forgets the recorded calls. The spectrum's contents are left as
// they are.
void Reset() {
  setup = Setup{};
  calls.clear();
}

}  // namespace fake_sound

using namespace fake_sound;

extern "C" {

// The comma operator records the call first and then yields the answer; the functions below use
// the same form.
float FSOUND_GetVersion(void) { return Record("GetVersion()"), setup.version; }
signed char FSOUND_SetOutput(int type) { return Record("SetOutput(%d)", type), 1; }
signed char FSOUND_Init(int rate, int channels, unsigned flags) {
  return Record("Init(%d, %d, %u)", rate, channels, flags), setup.initSucceeds;
}
void FSOUND_Close(void) { Record("Close()"); }
int FSOUND_GetError(void) { return Record("GetError()"), setup.error; }
FSOUND_STREAM* FSOUND_Stream_OpenFile(const char* name, unsigned mode, int length) {
  Record("Stream_OpenFile(%s, %u, %d)", name, mode, length);
  return setup.openSucceeds ? StreamHandle() : nullptr;
}
int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream) {
  // Handles are logged as "stream" or "?" because addresses differ from run to run; a wrong handle
  // thus shows up in the compared text.
  return Record("Stream_Play(%d, %s)", channel, stream == StreamHandle() ? "stream" : "?"), channel;
}
signed char FSOUND_Stream_Stop(FSOUND_STREAM* stream) {
  return Record("Stream_Stop(%s)", stream == StreamHandle() ? "stream" : "?"), 1;
}
signed char FSOUND_Stream_Close(FSOUND_STREAM* stream) {
  return Record("Stream_Close(%s)", stream == StreamHandle() ? "stream" : "?"), 1;
}
FSOUND_DSPUNIT* FSOUND_DSP_GetFFTUnit(void) { return Record("DSP_GetFFTUnit()"), FftUnitHandle(); }
void FSOUND_DSP_SetActive(FSOUND_DSPUNIT* unit, signed char active) {
  Record("DSP_SetActive(%s, %d)", unit == FftUnitHandle() ? "fft" : "?", int(active));
}
// Returns the same array each time, so a test can recognise it by its address.
float* FSOUND_DSP_GetSpectrum(void) { return Record("DSP_GetSpectrum()"), spectrum; }

}  // extern "C"
