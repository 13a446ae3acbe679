/*
 * Decodes ahead on a background thread into a ring that the output thread drains through Pull.
 * FillRing runs on the caller's thread only while no decode thread exists, so the decoder and the
 * pending samples need no lock. Stop joins that thread, and PrepareToPlay then rewinds and starts
 * a new one.
 */
#include "stream.h"

#include <chrono>

namespace zek::sound {

std::unique_ptr<Stream> Stream::Open(const char* path, long mixRate, int& error) {
  MusicFile file;
  error = file.Map(path);
  if (error != 0) return nullptr;
  std::unique_ptr<Stream> stream(new Stream());
  stream->decoder_.SetCancelFlag(&stream->quit_);
  error = stream->decoder_.Open(std::move(file), mixRate);
  if (error != 0) return nullptr;
  stream->FillRing();  // the start is ready before anyone plays it
  stream->StartDecoding();
  return stream;
}

Stream::~Stream() { StopDecoding(); }

void Stream::StartDecoding() {
  thread_ = std::thread(&Stream::DecodeLoop, this);
}

void Stream::StopDecoding() {
  if (!thread_.joinable()) return;
  {
    // Setting the flag under the lock keeps the wake-up from falling between the loop's check and
    // its wait.
    std::lock_guard lock(wakeLock_);
    quit_ = true;
  }
  wake_.notify_one();
  thread_.join();
  // Left true, it would make the next FillRing return at once.
  quit_ = false;
}

void Stream::DecodeLoop() {
  std::unique_lock lock(wakeLock_);
  while (!quit_) {
    lock.unlock();
    FillRing();
    lock.lock();
    // The ring holds over a second; topping it up every few milliseconds
    // keeps it nearly full without a signal from the output thread.
    wake_.wait_for(lock, std::chrono::milliseconds(5), [this] { return quit_.load(); });
  }
}

void Stream::FillRing() {
  while (!decoderDone_.load() && !quit_.load()) {
    if (pendingAt_ == pending_.size()) {
      pending_.clear();
      pendingAt_ = 0;
      if (!decoder_.DecodeFrame(pending_)) {
        decoderDone_.store(true);
        return;
      }
    }
    const std::size_t frames = (pending_.size() - pendingAt_) / FrameRing::kChannels;
    const std::size_t written = ring_.Write(pending_.data() + pendingAt_, frames);
    pendingAt_ += written * FrameRing::kChannels;
    // The rest waits in pending_: with 1152 stereo frames and room for 500, pendingAt_ becomes
    // 1000 and 652 frames remain.
    if (written < frames) return;  // ring full
  }
}

std::size_t Stream::Pull(float* out, std::size_t frames, bool waitForDecoder) {
  std::size_t done = ring_.Read(out, frames);
  while (waitForDecoder && done < frames && !Finished()) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    done += ring_.Read(out + done * FrameRing::kChannels, frames - done);
  }
  return done;
}

void Stream::Stop() {
  StopDecoding();
  stopped_ = true;
}

void Stream::PrepareToPlay() {
  // A first play keeps what Open already decoded.
  if (!stopped_) return;
  stopped_ = false;
  decoder_.Rewind();
  ring_.Clear();
  pending_.clear();
  pendingAt_ = 0;
  // Must precede FillRing, which decodes nothing while this is set.
  decoderDone_.store(false);
  FillRing();
  StartDecoding();
}

}  // namespace zek::sound
