// An MP3 file, mapped or in memory, decoded frame by frame with libmpg123 into
// interleaved stereo floats at the mixing rate, whatever rate and channel
// count the file has. Encoder delay and padding are trimmed (gapless decoding
// from the encoder's info frame); frames lost to damage are replaced by
// silence of their length so that the stream keeps its timing, and decoding
// goes on after the damage. Damage costs at most a few readings of the file
// per pass: past that budget the rest of the file counts as its end.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "music_file.h"
#include "rate_converter.h"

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
  int Open(MusicFile file, long mixRate);

  // Appends the next samples at the mixing rate (possibly none, at the edges
  // that gapless decoding trims) to `out`. False at the end of the stream.
  bool DecodeFrame(std::vector<float>& out);

  // Back to the first sample.
  bool Rewind();

  // While `*cancel` holds, DecodeFrame gives up between two attempts at the
  // damaged part of a file and returns false; decoding then resumes only
  // after a Rewind.
  void SetCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }

  // The file's own sample rate.
  long SourceRate() const { return sourceRate_; }
  // Bytes the decoder has taken from the file since the last rewind.
  std::size_t BytesRead() const { return bytesRead_; }
  // What one pass may read before the rest of the file counts as its end.
  std::size_t ReadBudget() const { return 3 * file_.size() + (1u << 20); }

 private:
  // Where one decoder handle reads in the file.
  struct Reader {
    Mp3Decoder* decoder;
    std::size_t pos;
    std::size_t base;  // the decoder's byte 0
  };
  struct HandleDeleter {
    void operator()(mpg123_handle_struct* handle) const;
  };
  using Handle = std::unique_ptr<mpg123_handle_struct, HandleDeleter>;

  Handle OpenHandle(Reader& reader, long rate, long resyncLimit);
  static long ReadCallback(void* reader, void* buffer, std::size_t bytes);
  static long SeekCallback(void* reader, long offset, int whence);
  bool DecodeSourceFrame(std::vector<float>& out);
  void AppendSilenceForGap(std::vector<float>& out);
  bool Resynchronise();
  bool IsStreamHeader(std::size_t at) const;

  const std::atomic<bool>* cancel_ = nullptr;
  MusicFile file_;
  Reader reader_{this, 0, 0};
  std::size_t bytesRead_ = 0;
  long mixRate_ = 44100;
  long sourceRate_ = 44100;
  int layer_ = 3;
  std::unique_ptr<RateConverter> converter_;  // null when the rates agree
  std::vector<float> sourceSamples_;          // one frame before conversion
  bool sourceEnded_ = false;
  std::size_t resumedAt_ = 0;  // where decoding last started afresh
  Handle handle_;
  int samplesPerFrame_ = 1152;
  // Byte offset and size of the previous MPEG frame, to see skipped bytes.
  long lastFramePos_ = -1;
  int lastFrameBytes_ = 0;
};

}  // namespace zek::sound
