/*
 * Drives FMOD through the life of one stream. InitMusic checks the version, starts the library and
 * opens the file, stopping at the first failure with a message; only after it succeeds may
 * StartMusic, FetchSpectrum and StopMusic be used. FetchSpectrum stores the library's own pointer
 * and copies nothing.
 */
#include "music/Music.h"

#include <cstdio>

float* g_spectrum = nullptr;

namespace {

constexpr float kRequiredVersion = 3.5f;

}  // namespace

bool InitMusic(FSOUND_STREAM*& stream, std::string& message) {
  if (FSOUND_GetVersion() < kRequiredVersion) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "Error : You are using the wrong DLL version!  You should be using FMOD %.02f",
                  double(kRequiredVersion));
    message = text;
    return false;
  }
  // FMOD takes the output type only before FSOUND_Init.
  FSOUND_SetOutput(FSOUND_OUTPUT_DSOUND);
  if (!FSOUND_Init(44100, 32, FSOUND_INIT_GLOBALFOCUS)) {
    message = MusicErrorText(FSOUND_GetError());
    return false;
  }
  stream = FSOUND_Stream_OpenFile(kMusicFile, 0, 0);
  if (!stream) {
    message = MusicErrorText(FSOUND_GetError());
    return false;
  }
  return true;
}

void StartMusic(FSOUND_STREAM* stream) {
  FSOUND_Stream_Play(0, stream);
  FSOUND_DSP_SetActive(FSOUND_DSP_GetFFTUnit(), 1);
}

void FetchSpectrum() { g_spectrum = FSOUND_DSP_GetSpectrum(); }

void StopMusic(FSOUND_STREAM* stream) {
  // The stream belongs to the library, so it is stopped and closed before the library is shut
  // down.
  FSOUND_Stream_Stop(stream);
  FSOUND_Stream_Close(stream);
  FSOUND_Close();
}
