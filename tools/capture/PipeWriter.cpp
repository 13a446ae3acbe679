/*
 * Hands blocks from the caller to one writer thread through a queue. One mutex guards the queue
 * and both flags, and one condition variable signals room as well as work, hence notify_all. Close
 * lets the thread drain the queue before it closes the pipe.
 */
#include "tools/capture/PipeWriter.h"

#include <unistd.h>

#include <cerrno>

namespace capture {

PipeWriter::PipeWriter(int fd, std::size_t maxQueued) : fd_(fd), maxQueued_(maxQueued), thread_([this] { Run(); }) {}

PipeWriter::~PipeWriter() { Close(); }

bool PipeWriter::Write(std::vector<std::uint8_t> block) {
  std::unique_lock<std::mutex> hold(lock_);
  // Testing broken_ here wakes a caller waiting for room when the reader goes away.
  changed_.wait(hold, [&] { return broken_ || maxQueued_ == 0 || queue_.size() < maxQueued_; });
  if (broken_) return false;
  queue_.push_back(std::move(block));
  changed_.notify_all();
  return true;
}

bool PipeWriter::Close() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    closing_ = true;
    changed_.notify_all();
  }
  // The join comes before close because Run still writes to fd_. A second Close, as from the
  // destructor, finds nothing to join or close.
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  std::lock_guard<std::mutex> hold(lock_);
  return !broken_;
}

void PipeWriter::Run() {
  for (;;) {
    std::vector<std::uint8_t> block;
    {
      std::unique_lock<std::mutex> hold(lock_);
      changed_.wait(hold, [&] { return closing_ || !queue_.empty(); });
      // An empty queue here means closing_ is set, so blocks queued before Close are still
      // written.
      if (queue_.empty()) return;
      block = std::move(queue_.front());
      queue_.pop_front();
      changed_.notify_all();
    }
    // Runs without the lock, so Write can queue more meanwhile. A pipe may take part of a block,
    // and the loop sends the rest.
    for (std::size_t done = 0; done < block.size();) {
      const ssize_t written = write(fd_, block.data() + done, block.size() - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        std::lock_guard<std::mutex> hold(lock_);
        broken_ = true;
        queue_.clear();
        changed_.notify_all();
        return;
      }
      done += std::size_t(written);
    }
  }
}

}  // namespace capture
