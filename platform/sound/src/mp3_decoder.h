// An MP3 file held in memory, decoded frame by frame with libmpg123 into
// interleaved stereo floats at the mixing rate. Encoder delay and padding are
// trimmed (gapless decoding from the encoder's info frame); frames lost to
// damage are replaced by silence of their length so that the stream keeps
// its timing, and decoding goes on after the damage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct mpg123_handle_struct;

namespace zek::sound {

class Mp3Decoder {
 public:
  Mp3Decoder() = default;
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  // Scans every frame header of the file. Returns an FMOD error code: 0 when
  // the bytes are an MP3 stream, FMOD_ERR_FILE_FORMAT when they are not,
  // FMOD_ERR_MEMORY when the decoder cannot be created.
  int Open(std::vector<std::uint8_t> file, long mixRate);

  // Appends the next MPEG frame's samples (possibly none, at the edges that
  // gapless decoding trims) to `out`. False at the end of the stream.
  bool DecodeFrame(std::vector<float>& out);

  // Back to the first sample.
  bool Rewind();

  // Sample frames in the whole stream after trimming, as scanned at open.
  std::int64_t LengthFrames() const { return lengthFrames_; }

 private:
  // Where one decoder handle reads in the file.
  struct Reader {
    const std::vector<std::uint8_t>* file;
    std::size_t pos;
    std::size_t base;  // the decoder's byte 0
  };
  struct HandleDeleter {
    void operator()(mpg123_handle_struct* handle) const;
  };
  using Handle = std::unique_ptr<mpg123_handle_struct, HandleDeleter>;

  static Handle OpenHandle(Reader& reader, long mixRate);
  static long ReadCallback(void* reader, void* buffer, std::size_t bytes);
  static long SeekCallback(void* reader, long offset, int whence);
  void AppendSilenceForGap(std::vector<float>& out);
  bool Resynchronise();

  std::vector<std::uint8_t> file_;
  Reader reader_{&file_, 0, 0};
  long mixRate_ = 44100;
  std::size_t resumedAt_ = 0;  // where decoding last started afresh
  Handle handle_;
  std::int64_t lengthFrames_ = 0;
  int samplesPerFrame_ = 1152;
  // Byte offset and size of the previous MPEG frame, to see skipped bytes.
  long lastFramePos_ = -1;
  int lastFrameBytes_ = 0;
};

}  // namespace zek::sound
