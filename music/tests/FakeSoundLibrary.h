// A stand-in for the sound library in the music tests: it records every call
// with its arguments and answers as the test sets it up.
#pragma once

#include <fmod.h>

#include <string>
#include <vector>

namespace fake_sound {

struct Setup {
  float version = 3.5f;
  bool initSucceeds = true;
  bool openSucceeds = true;
  int error = 0;  // what FSOUND_GetError reports
};

extern Setup setup;
extern std::vector<std::string> calls;  // "name(arguments)" in call order
extern float spectrum[512];

FSOUND_STREAM* StreamHandle();
FSOUND_DSPUNIT* FftUnitHandle();
void Reset();

}  // namespace fake_sound
