// The decompressor's packed input: an 8,192-byte buffer refilled through a
// callback, read most significant bit first.
//
// The next unread bit is bit (7 - bitPos) of buf[readPos]. A peek returns the
// next 16 bits; the buffer carries a few spare zero bytes at its end so that a
// peek near the end never reads outside it.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <cstdint>
#include <functional>

namespace rar {

class RarBitInput {
 public:
  static constexpr std::uint32_t kBufferSize = 8192;
  static constexpr std::uint32_t kKeptOnRefill = 32;  // the last 32 bytes move to the start
  // Refill thresholds on the read position.
  static constexpr std::uint32_t kRefillStep = 8162;        // top of each decoding step
  static constexpr std::uint32_t kRefillTable = 8167;       // start of a table read
  static constexpr std::uint32_t kRefillCodeLength = 8187;  // before each code length of a table
  static_assert(kBufferSize % kKeptOnRefill == 0, "keeping readPos modulo 32 needs whole 32-byte steps");
  static_assert(kRefillStep >= kBufferSize - kKeptOnRefill && kRefillCodeLength + 4 < kBufferSize,
                "a refill happens only while the read position is in the kept bytes");

  // Delivers up to `count` packed bytes into `buffer`, returns how many.
  using Source = std::function<std::uint32_t(std::uint8_t* buffer, std::uint32_t count)>;

  // Starts an entry of `packSize` packed bytes: positions 0, one full read.
  void Start(Source source, std::uint32_t packSize);
  // Refills when the read position lies beyond `threshold` (one of the three
  // above, all inside the last 32 bytes, so that the read position stays valid).
  void RefillAbove(std::uint32_t threshold) {
    if (readPos_ > threshold) Refill();
  }

  std::uint32_t Peek16() const { return PeekAt(buf_.data(), readPos_, bitPos_); }
  void Consume(unsigned bits) { Advance(readPos_, bitPos_, bits); }

  // A copy of the read position for a decoding loop's bit buffer;
  // Resume() hands it back before any other call.
  struct Cursor {
    const std::uint8_t* buf;
    std::uint32_t readPos, bitPos, stopPos;
  };
  Cursor Pause() const { return {buf_.data(), readPos_, bitPos_, stopPos_}; }

  // The decoding loop's reader: up to 63 unread bits in one register,
  // topped up eight bytes at a time, so that a peek is a shift. It reads at
  // most 8 bytes beyond the position it has consumed to, which the buffer's
  // slack covers. Position() gives the cursor at the consumed position.
  struct BitBuffer {
    explicit BitBuffer(const Cursor& c) : next(c.buf + c.readPos) {
      Refill();
      Consume(c.bitPos);
    }
    // At least 56 bits after it.
    void Refill() {
      std::uint64_t v;
      std::memcpy(&v, next, sizeof v);
      if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
      bits |= v >> count;
      next += (63 - count) >> 3;
      count |= 56;
    }
    // The next bits, left-aligned: a table lookup takes its index from the top.
    std::uint64_t Top() const { return bits; }
    void Consume(unsigned n) {
      bits <<= n;
      count -= n;
    }
    // The bytes loaded so far end here: everything consumed lies before it.
    const std::uint8_t* LoadEnd() const { return next; }
    // The bits consumed since the start of the buffer of `base`, the cursor
    // this bit buffer started from.
    std::uint32_t BitPos(const Cursor& base) const { return static_cast<std::uint32_t>(next - base.buf) * 8 - count; }
    Cursor Position(const Cursor& base) const {
      const std::uint32_t bit = BitPos(base);
      return {base.buf, bit >> 3, bit & 7, base.stopPos};
    }

   private:
    const std::uint8_t* next;  // the next byte to load
    std::uint64_t bits = 0;
    unsigned count = 0;
  };
  void Resume(const Cursor& c) {
    readPos_ = c.readPos;
    bitPos_ = c.bitPos;
  }
  // An n-bit value (n 0..16), most significant bit first.
  std::uint32_t Bits(unsigned n) { return TakeBits(buf_.data(), readPos_, bitPos_, n); }

  // The decoder has consumed bits that the entry does not have: past its
  // PACK_SIZE, or past the bytes the source actually delivered.
  bool Overrun() const { return readPos_ > stopPos_; }
  // Bits consumed since the buffer start.
  std::uint64_t BitsRead() const { return std::uint64_t{readPos_} * 8 + bitPos_; }
  // Bytes left in the buffer after the read position, counted as the format
  // does: after a refill that delivered nothing, none.
  std::int64_t Remaining() const { return static_cast<std::int64_t>(inputEnd_) - readPos_; }

 private:
  Source source_;
  // Zero-filled slack after the buffer: a peek reads 4 bytes from readPos,
  // and one step may consume a few bytes after the last refill check.
  std::array<std::uint8_t, kBufferSize + 64> buf_{};
  std::uint32_t readPos_ = 0;
  std::uint32_t bitPos_ = 0;
  std::uint32_t inputEnd_ = 0;  // the format's "input end"
  std::uint32_t validEnd_ = 0;  // bytes of buf_ that hold delivered data
  std::uint32_t stopPos_ = 0;   // the smaller of validEnd_ and PACK_SIZE, as a read position
  // Moves the last 32 bytes to the front and reads 8,160 more after them.
  void Refill();
  static std::uint32_t PeekAt(const std::uint8_t* buf, std::uint32_t readPos, std::uint32_t bitPos) {
    std::uint32_t v;
    std::memcpy(&v, buf + readPos, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    return (v << bitPos) >> 16;
  }
  static void Advance(std::uint32_t& readPos, std::uint32_t& bitPos, unsigned bits) {
    const std::uint32_t sum = bitPos + bits;
    readPos += sum >> 3;
    bitPos = sum & 7;
  }
  static std::uint32_t TakeBits(const std::uint8_t* buf, std::uint32_t& readPos, std::uint32_t& bitPos, unsigned n) {
    if (n == 0) return 0;
    const std::uint32_t v = PeekAt(buf, readPos, bitPos) >> (16 - n);
    Advance(readPos, bitPos, n);
    return v;
  }
  void UpdateStop() {
    const std::uint64_t packLeft = packSize_ > consumedBefore_ ? packSize_ - consumedBefore_ : 0;
    stopPos_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(validEnd_, packLeft));
  }

  std::uint64_t consumedBefore_ = 0;  // packed bytes that lie before buf_[0]
  std::uint32_t packSize_ = 0;
};

}  // namespace rar
