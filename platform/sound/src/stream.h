// One open music stream: the file's decoder, a ring of decoded frames and the
// thread that keeps the ring full, so that the output thread only copies.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "frame_ring.h"
#include "mp3_decoder.h"

namespace zek::sound {

class Stream {
 public:
  // Maps and scans the whole file. On failure returns null and sets `error`
  // to an FMOD error code (file not found, not MP3, unreadable).
  static std::unique_ptr<Stream> Open(const char* path, long mixRate, int& error);
  ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Output thread: copies up to `frames` frames into `out` and returns how many.
  // With `waitForDecoder` it returns fewer only at the end of the stream.
  std::size_t Pull(float* out, std::size_t frames, bool waitForDecoder);
  // Decoded to the end and every frame pulled.
  bool Finished() const { return decoderDone_.load() && ring_.ReadableFrames() == 0; }
  // Stops decoding, at once; the next PrepareToPlay starts from the
  // beginning. Only while nothing pulls.
  void Stop();
  // After a Stop: back to the start, decoded ahead again.
  void PrepareToPlay();

  // Bookkeeping for FSOUND_Stream_Play: the output's sample position when
  // playback was requested.
  std::uint64_t playPosition = 0;
  bool started = false;  // by Play, until Stop

 private:
  Stream() = default;
  void StartDecoding();
  void StopDecoding();
  void DecodeLoop();
  // Moves decoded frames into the ring until it is full or the stream ends.
  void FillRing();

  Mp3Decoder decoder_;
  FrameRing ring_{1 << 16};
  std::vector<float> pending_;  // decoded samples not yet in the ring
  std::size_t pendingAt_ = 0;
  std::atomic<bool> decoderDone_{false};

  std::thread thread_;
  std::mutex wakeLock_;
  std::condition_variable wake_;
  std::atomic<bool> quit_{false};  // also ends a FillRing between two frames
  bool stopped_ = false;
};

}  // namespace zek::sound
