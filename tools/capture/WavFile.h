// A 16-bit PCM WAV file written as samples arrive; the header's sizes are
// brought up to date by Close, so an interrupted capture still plays.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace capture {

class WavFile {
 public:
  WavFile() = default;
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;
  ~WavFile();

  bool Open(const std::string& path, std::uint32_t sampleRate, int channels);
  bool Append(std::span<const std::int16_t> samples);
  bool Close();

 private:
  bool WriteHeader();

  std::FILE* file_ = nullptr;
  std::uint32_t sampleRate_ = 0;
  int channels_ = 0;
  std::uint64_t dataBytes_ = 0;
};

}  // namespace capture
