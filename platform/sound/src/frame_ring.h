// A single-producer, single-consumer ring of interleaved stereo frames: the
// decoder thread writes, the output thread reads, neither waits on a lock.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace zek::sound {

class FrameRing {
 public:
  static constexpr std::size_t kChannels = 2;

  explicit FrameRing(std::size_t capacityFrames) : samples_(capacityFrames * kChannels) {}

  std::size_t CapacityFrames() const { return samples_.size() / kChannels; }
  std::size_t ReadableFrames() const { return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed); }
  std::size_t WritableFrames() const {
    return CapacityFrames() - (written_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire));
  }

  // Producer side. Writes at most WritableFrames(); returns the frames written.
  std::size_t Write(const float* frames, std::size_t count) {
    count = std::min(count, WritableFrames());
    const std::size_t start = written_.load(std::memory_order_relaxed);
    ForEachRun(start, count, [frames](float* ring, std::size_t offset, std::size_t n) {
      std::copy_n(frames + offset, n, ring);
    });
    written_.store(start + count, std::memory_order_release);
    return count;
  }

  // Consumer side. Reads at most ReadableFrames(); returns the frames read.
  std::size_t Read(float* frames, std::size_t count) {
    count = std::min(count, ReadableFrames());
    const std::size_t start = read_.load(std::memory_order_relaxed);
    ForEachRun(start, count, [frames](float* ring, std::size_t offset, std::size_t n) {
      std::copy_n(ring, n, frames + offset);
    });
    read_.store(start + count, std::memory_order_release);
    return count;
  }

  // Only while neither side runs.
  void Clear() {
    written_.store(0);
    read_.store(0);
  }

 private:
  // Calls copy(ringSamples, userOffsetSamples, runSamples) for the one or two
  // contiguous runs that frames [start, start + count) occupy in the ring.
  template <typename CopyRun>
  void ForEachRun(std::size_t start, std::size_t count, CopyRun copy) {
    const std::size_t capacity = CapacityFrames();
    for (std::size_t done = 0; done < count;) {
      const std::size_t at = (start + done) % capacity;
      const std::size_t run = std::min(count - done, capacity - at);
      copy(samples_.data() + at * kChannels, done * kChannels, run * kChannels);
      done += run;
    }
  }

  std::vector<float> samples_;
  std::atomic<std::size_t> written_{0};  // frames ever written
  std::atomic<std::size_t> read_{0};     // frames ever read
};

}  // namespace zek::sound
