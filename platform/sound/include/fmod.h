// The FMOD 3 sound-library calls the system makes, on Linux: MP3 stream
// playback on SDL2 audio with a spectrum of what is heard. Declarations and
// constant values follow the library's published documentation; only what the
// system uses is declared.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define F_API

// The version this layer implements; the host requires at least 3.5.
#define FMOD_VERSION 3.50f

// Opaque handles.
typedef struct FSOUND_STREAM FSOUND_STREAM;
typedef struct FSOUND_DSPUNIT FSOUND_DSPUNIT;

// Output types for FSOUND_SetOutput.
enum FSOUND_OUTPUTTYPES {
  FSOUND_OUTPUT_NOSOUND = 0,
  FSOUND_OUTPUT_WINMM = 1,
  FSOUND_OUTPUT_DSOUND = 2,
  FSOUND_OUTPUT_A3D = 3,
};

// Flags for FSOUND_Init.
#define FSOUND_INIT_USEDEFAULTMIDISYNTH 0x01
#define FSOUND_INIT_GLOBALFOCUS 0x02

// Channel argument of FSOUND_Stream_Play: pick any free channel.
#define FSOUND_FREE (-1)

// Codes of FSOUND_GetError.
enum FMOD_ERRORS {
  FMOD_ERR_NONE = 0,
  FMOD_ERR_BUSY = 1,
  FMOD_ERR_UNINITIALIZED = 2,
  FMOD_ERR_INIT = 3,
  FMOD_ERR_ALLOCATED = 4,
  FMOD_ERR_PLAY = 5,
  FMOD_ERR_OUTPUT_FORMAT = 6,
  FMOD_ERR_COOPERATIVELEVEL = 7,
  FMOD_ERR_CREATEBUFFER = 8,
  FMOD_ERR_FILE_NOTFOUND = 9,
  FMOD_ERR_FILE_FORMAT = 10,
  FMOD_ERR_FILE_BAD = 11,
  FMOD_ERR_MEMORY = 12,
  FMOD_ERR_VERSION = 13,
  FMOD_ERR_INVALID_PARAM = 14,
  FMOD_ERR_NO_EAX = 15,
  FMOD_ERR_CHANNEL_ALLOC = 16,
  FMOD_ERR_RECORD = 17,
  FMOD_ERR_MEDIAPLAYER = 18,
};

float F_API FSOUND_GetVersion(void);
signed char F_API FSOUND_SetOutput(int outputtype);
signed char F_API FSOUND_Init(int mixrate, int maxsoftwarechannels, unsigned int flags);
void F_API FSOUND_Close(void);
int F_API FSOUND_GetError(void);

// mode and length are accepted for the interface; streams are always whole
// MP3 files played in 16-bit-or-better stereo.
FSOUND_STREAM* F_API FSOUND_Stream_OpenFile(const char* filename, unsigned int mode, int length);
// Returns the channel the stream plays on, or -1.
int F_API FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream);
// Stops playback and rewinds the stream to its start.
signed char F_API FSOUND_Stream_Stop(FSOUND_STREAM* stream);
signed char F_API FSOUND_Stream_Close(FSOUND_STREAM* stream);

FSOUND_DSPUNIT* F_API FSOUND_DSP_GetFFTUnit(void);
void F_API FSOUND_DSP_SetActive(FSOUND_DSPUNIT* unit, signed char active);
// 512 magnitudes from 0 Hz up to half the mixing rate; a full-scale sine
// gives about 1.0 in its bin. Valid until the next call.
float* F_API FSOUND_DSP_GetSpectrum(void);

#ifdef __cplusplus
}
#endif
