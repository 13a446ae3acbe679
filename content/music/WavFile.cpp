/*
 * Turns a stereo signal into a WAV byte image and back. Writing builds the header and the
 * interleaved samples in memory before the file is opened. Reading loads the whole file, then
 * walks its chunks until it meets the samples. The caller's signal is assigned once the format and
 * sizes have been checked, so a failed read leaves it as it was. The small helpers put and get
 * bytes lowest first, so the result doesn't depend on the machine's byte order.
 */
#include "content/music/WavFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace brinefall {
namespace {

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutU16(std::vector<unsigned char>& out, std::uint16_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::uint32_t GetU32(const unsigned char* p) {
  // The top byte is widened to unsigned before the shift; as a plain int, a value of 128 or more
  // would run into the sign bit.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t GetU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

bool WriteWav(const std::string& path, const Stereo& signal) {
  constexpr std::uint16_t kChannels = 2, kBits = 16;
  const auto dataBytes = static_cast<std::uint32_t>(signal.frames() * kChannels * kBits / 8);
  std::vector<unsigned char> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // The RIFF size leaves out its own eight-byte chunk header: 44 - 8 = 36, plus the samples.
  PutU32(bytes, 36 + dataBytes);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  PutU32(bytes, 16);
  PutU16(bytes, 1);  // PCM
  PutU16(bytes, kChannels);
  PutU32(bytes, kSampleRate);
  PutU32(bytes, kSampleRate * kChannels * kBits / 8);
  PutU16(bytes, kChannels * kBits / 8);
  PutU16(bytes, kBits);
  PutTag(bytes, "data");
  PutU32(bytes, dataBytes);
  Noise dither(0xD17E5u);
  for (std::size_t i = 0; i < signal.frames(); ++i) {
    for (float sample : {signal.left[i], signal.right[i]}) {
      const double tpdf = (dither.Next() + dither.Next()) * 0.5;
      // Clamping comes before the narrowing cast, so 2.0 becomes 32767 rather than wrapping round
      // to another value.
      const double scaled = std::clamp(sample * 32768.0 + tpdf, -32768.0, 32767.0);
      PutU16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(scaled))));
    }
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) return false;
  return std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

bool ReadWav(const std::string& path, Stereo& signal) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return false;
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;)
    bytes.insert(bytes.end(), chunk, chunk + got);
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(&bytes[8], "WAVE", 4))
    return false;
  bool formatOk = false;
  // Walk the chunks: "fmt " must describe 16-bit stereo PCM before "data" comes.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = GetU32(&bytes[at + 4]);
    const unsigned char* body = &bytes[at + 8];
    // The loop condition guarantees at + 8 <= bytes.size(), so this subtraction can't go below
    // zero.
    if (size > bytes.size() - at - 8) return false;
    if (!std::memcmp(&bytes[at], "fmt ", 4) && size >= 16)
      formatOk = GetU16(body) == 1 && GetU16(body + 2) == 2 && GetU32(body + 4) == kSampleRate &&
                 GetU16(body + 14) == 16;
    if (!std::memcmp(&bytes[at], "data", 4)) {
      if (!formatOk) return false;
      signal = Stereo(size / 4);
      for (std::size_t i = 0; i < signal.frames(); ++i) {
        // The cast to signed must come first: 0x8000 then reads as -1.0, not +1.0.
        signal.left[i] = static_cast<std::int16_t>(GetU16(body + 4 * i)) / 32768.0f;
        signal.right[i] = static_cast<std::int16_t>(GetU16(body + 4 * i + 2)) / 32768.0f;
      }
      return true;
    }
    // Chunks are padded to an even length and the pad byte isn't counted in the size: a 5-byte
    // chunk advances by 14.
    at += 8 + size + (size & 1);
  }
  return false;
}

}  // namespace brinefall
