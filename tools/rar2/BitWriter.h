// Writes a bit stream most significant bit first, the order in which the
// RAR 2.0 decoder reads it: the first bit is bit 7 of byte 0.
#pragma once

#include <cstdint>
#include <vector>

namespace rar {

class BitWriter {
 public:
  // Appends the low `count` bits of `value` (count 0..32).
  void Put(std::uint32_t value, unsigned count) {
    if (count == 0) return;
    acc_ = (acc_ << count) | (value & ((std::uint64_t{1} << count) - 1));
    accBits_ += count;
    while (accBits_ >= 8) {
      accBits_ -= 8;
      bytes_.push_back(static_cast<std::uint8_t>(acc_ >> accBits_));
    }
  }
  // The stream so far, its last byte padded with zero bits.
  std::vector<std::uint8_t> Finish() {
    if (accBits_ > 0) Put(0, 8 - accBits_);
    return std::move(bytes_);
  }
  std::uint64_t BitCount() const { return bytes_.size() * 8 + accBits_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t acc_ = 0;
  unsigned accBits_ = 0;
};

}  // namespace rar
