// Writes a test tone as a 16-bit stereo WAV file: `make_fixture_wav tone|silence out.wav`.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fixture_tone.h"

namespace {

// Builds the whole WAV file in a byte vector, a 44-byte header and then the samples, and writes it
// out in one call. The helpers append the low byte first, as WAV requires, so the result does not
// depend on the host's byte order. The exit code is 2 for wrong usage and 1 when writing fails.
void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

int main(int argc, char** argv) {
  using namespace zek::sound::fixture;
  if (argc != 3) return std::fprintf(stderr, "usage: make_fixture_wav tone|silence out.wav\n"), 2;
  const bool tone = std::strcmp(argv[1], "tone") == 0;
  const std::uint32_t dataBytes = kToneFrames * 2 * 2;
  std::vector<std::uint8_t> wav;
  PutTag(wav, "RIFF");
  // Counts everything after this field: 36 more header bytes plus the data, 36 + 176400 = 176436.
  Put32(wav, 36 + dataBytes);
  PutTag(wav, "WAVE");
  PutTag(wav, "fmt ");
  Put32(wav, 16);          // chunk size
  Put16(wav, 1);           // PCM
  Put16(wav, 2);           // channels
  Put32(wav, kRate);       // frames per second
  Put32(wav, kRate * 4);   // bytes per second
  Put16(wav, 4);           // bytes per frame
  Put16(wav, 16);          // bits per sample
  PutTag(wav, "data");
  Put32(wav, dataBytes);
  for (int i = 0; i < kToneFrames; ++i) {
    // The peak is about 0.5 * 32767 = 16384, well inside 16 bits.
    const auto s = static_cast<std::int16_t>(tone ? std::lround(ToneSample(i) * 32767.0f) : 0);
    Put16(wav, static_cast<std::uint16_t>(s));
    Put16(wav, static_cast<std::uint16_t>(s));
  }
  std::FILE* f = std::fopen(argv[2], "wb");
  if (!f || std::fwrite(wav.data(), 1, wav.size(), f) != wav.size()) return std::perror(argv[2]), 1;
  // Closing flushes buffered bytes, so a failure here also means an incomplete file.
  return std::fclose(f) == 0 ? 0 : 1;
}
