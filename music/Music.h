// The music: the sound library started and the stream opened at start-up,
// played from the timeline's start, its spectrum fetched each frame, stopped
// at the end. Called only while music is on; with music off nothing here runs
// and g_spectrum stays null.
#pragma once

#include <fmod.h>

#include <string>

// The music's current spectrum (the sound library's array of 512 magnitudes,
// bin k about k * 43 Hz), refreshed by FetchSpectrum; null while music is off.
extern float* g_spectrum;

// The music file, in the working directory.
inline constexpr const char* kMusicFile = "Brinefall (by Orvandel).mp3";

// Starts the sound library and opens the stream. On false, `message` holds
// the text to show in the "fatal error" box.
bool InitMusic(FSOUND_STREAM*& stream, std::string& message);

// Plays the stream from its start and turns the spectrum on; right after the
// timeline's clock is read.
void StartMusic(FSOUND_STREAM* stream);

// g_spectrum = the current spectrum; once in every drawn frame.
void FetchSpectrum();

// Stops and closes the stream and shuts the sound library down.
void StopMusic(FSOUND_STREAM* stream);

// The text of a sound-library error code; "Unknown error" for codes it does
// not know.
const char* MusicErrorText(int code);
