/*
 * Writes the header twice: Open puts it down with a data size of 0 to reserve its 44 bytes, and
 * Close overwrites it with the real size. Append adds samples behind it and counts their bytes.
 */
#include "tools/capture/WavFile.h"

#include <array>

namespace capture {

namespace {

// Stores the low byte first, as RIFF requires, and moves the caller's pointer past it: 0x1234
// becomes 34 12.
void PutU16(unsigned char*& p, std::uint32_t v) {
  *p++ = static_cast<unsigned char>(v);
  *p++ = static_cast<unsigned char>(v >> 8);
}
void PutU32(unsigned char*& p, std::uint32_t v) {
  PutU16(p, v & 0xFFFF);
  PutU16(p, v >> 16);
}
void PutTag(unsigned char*& p, const char* tag) {
  for (int i = 0; i < 4; ++i) *p++ = static_cast<unsigned char>(tag[i]);
}

}  // namespace

WavFile::~WavFile() { Close(); }

bool WavFile::Open(const std::string& path, std::uint32_t sampleRate, int channels) {
  // Finishes a file that is still open before the handle is replaced.
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  sampleRate_ = sampleRate;
  channels_ = channels;
  dataBytes_ = 0;
  return file_ && WriteHeader();
}

// RIFF header, "fmt " chunk (PCM, 16 bits) and the "data" chunk's header:
// 44 bytes in all.
bool WavFile::WriteHeader() {
  std::array<unsigned char, 44> h{};
  unsigned char* p = h.data();
  // The RIFF size is 36 plus the data size and must fit 32 bits, so longer data is capped in the
  // header.
  const std::uint32_t data = dataBytes_ > 0xFFFFFFFFu - 36 ? 0xFFFFFFFFu - 36 : std::uint32_t(dataBytes_);
  PutTag(p, "RIFF");
  // Counts all but the first 8 header bytes: 1000 bytes of data give 1036.
  PutU32(p, 36 + data);
  PutTag(p, "WAVE");
  PutTag(p, "fmt ");
  PutU32(p, 16);
  PutU16(p, 1);  // PCM
  PutU16(p, std::uint32_t(channels_));
  PutU32(p, sampleRate_);
  PutU32(p, sampleRate_ * std::uint32_t(channels_) * 2);  // bytes per second
  PutU16(p, std::uint32_t(channels_) * 2);                // bytes per frame
  PutU16(p, 16);
  PutTag(p, "data");
  PutU32(p, data);
  // Returns to the end of the file so that the next Append does not overwrite samples.
  return std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h.data(), 1, h.size(), file_) == h.size() &&
         std::fseek(file_, 0, SEEK_END) == 0;
}

bool WavFile::Append(std::span<const std::int16_t> samples) {
  if (!file_) return false;
  // Little-endian hosts only, as the rest of the system.
  if (std::fwrite(samples.data(), sizeof(std::int16_t), samples.size(), file_) != samples.size()) return false;
  dataBytes_ += samples.size() * sizeof(std::int16_t);
  return true;
}

bool WavFile::Close() {
  // No open file counts as success, so closing twice does no harm.
  if (!file_) return true;
  const bool ok = WriteHeader();
  // The file is closed even if the header failed. fclose flushes the buffer, so its result can
  // reveal a late write error.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return ok && closed;
}

}  // namespace capture
