// 16-bit PCM stereo WAV output.
#pragma once

#include <string>

#include "content/music/Dsp.h"

namespace brinefall {

// Writes the signal as 16-bit stereo at kSampleRate with triangular dither; false on an
// I/O failure.
bool WriteWav(const std::string& path, const Stereo& signal);

// Reads a 16-bit stereo PCM WAV at kSampleRate as written above; false if the file is
// missing or of another format.
bool ReadWav(const std::string& path, Stereo& signal);

}  // namespace brinefall
