// Synthesises the soundtrack "Brinefall" into a WAV file: brinefall OUTPUT.wav
// The result is the same on every run: all noise comes from fixed seeds.
#include <cstdio>

#include "content/music/Mixdown.h"
#include "content/music/WavFile.h"

int main(int argc, char** argv) {
  using namespace brinefall;
  if (argc != 2) {
    std::fprintf(stderr, "usage: brinefall OUTPUT.wav\n");
    return 2;
  }
  Stereo mix = Mixdown(Compose());
  const MasterResult result = Master(mix, -14.0, -1.5);
  std::printf("brinefall: %.1f s, %.2f LUFS integrated, true peak %.2f dBFS, gain %+.1f dB\n",
              static_cast<double>(mix.frames()) / kSampleRate, result.loudnessLufs,
              result.truePeakDb, result.gainDb);
  if (!WriteWav(argv[1], mix)) {
    std::fprintf(stderr, "brinefall: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
