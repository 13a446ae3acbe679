// Writes byte blocks to a pipe from a thread of its own, so that a reader
// that takes two pipes in its own order (ffmpeg probing one input before
// the other) never stalls the capture. Queued blocks past `maxQueued` make
// Write wait, which bounds memory when the reader is slower.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace capture {

class PipeWriter {
 public:
  // Takes ownership of `fd`; `maxQueued` 0 means no bound.
  PipeWriter(int fd, std::size_t maxQueued);
  PipeWriter(const PipeWriter&) = delete;
  PipeWriter& operator=(const PipeWriter&) = delete;
  ~PipeWriter();

  // False once the reader has gone away.
  bool Write(std::vector<std::uint8_t> block);
  // Writes what is queued, closes the pipe and ends the thread; false when
  // not everything could be written.
  bool Close();

 private:
  void Run();

  int fd_;
  std::size_t maxQueued_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::vector<std::uint8_t>> queue_;
  bool closing_ = false;
  bool broken_ = false;
  std::thread thread_;
};

}  // namespace capture
