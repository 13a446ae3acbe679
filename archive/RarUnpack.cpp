#include "archive/RarUnpack.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace rar {

namespace {

// The extra bits after each main-table code: a short distance's, or a long
// match's length bits. (An old distance's length bits follow its
// repeat-length code.)
constexpr std::array<std::uint8_t, kMainSymbols> kMainExtraBits = [] {
  std::array<std::uint8_t, kMainSymbols> bits{};
  for (unsigned k = 0; k < kShortBits.size(); ++k) bits[kSymShortDist + k] = kShortBits[k];
  for (unsigned l = 0; l < kLengthBits.size(); ++l) bits[kSymLongMatch + l] = kLengthBits[l];
  return bits;
}();
static_assert(kSymLongMatch + kLengthBits.size() == kMainSymbols);

// The pre-code's repeats: 16 repeats the last length 3 + 2 bits times, 17
// and 18 write zeros 3 + 3 bits and 11 + 7 bits times.
constexpr std::array<std::uint8_t, kPreSymbols> kPreExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                  0, 0, 0, 0, 0, 0, 2, 3, 7};

}  // namespace

void CRarUnpacker::Unpack(std::uint8_t* window, const RarUnpackEntry& entry, RarBitInput::Source source,
                          const Sink* sink) {
  window_ = window;
  sink_ = sink;
  delivered_ = 0;
  unpSize_ = entry.unpSize;
  in_.Start(std::move(source), entry.packSize);
  // A solid entry with nothing before it in this extraction (a damaged
  // archive) starts from the reset state, without tables. Any other entry
  // that resets reads its tables first, and builds every table it uses.
  if (!entry.solid || !hasState_) ResetState(entry.solid);
  if (!entry.solid && !ReadTables()) return;
  unpLeft_ = static_cast<std::int64_t>(entry.unpSize) - 1;
  while (unpLeft_ >= 0) {
    if (audio_) {
      DecodeAudio(window);
    } else {
      DecodeBytes(window);
    }
    if (unpLeft_ < 0) break;
    if (!DecodeStep(window)) return;
  }
  // The stream may end with a table read for the next solid entry.
  if (in_.Remaining() >= 5) {
    const unsigned symbol = DecodeTableSymbol();
    if (symbol == (audio_ ? kAudioNewTables : kSymNewTables)) ReadTables();
  }
  Flush();
}

void CRarUnpacker::ResetState(bool clearTables) {
  hasState_ = true;
  audio_ = false;
  channels_ = 1;
  if (clearTables) {
    mainTable_ = distTable_ = repTable_ = RarDecodeTable{};
    audioTables_.fill(RarDecodeTable{});
  }
  channel_ = 0;
  channelDelta_ = 0;
  audioState_ = {};
  oldDist_ = {};
  oldDistCounter_ = 0;
  lastDist_ = lastLength_ = 0;
  prevLengths_.fill(0);
  // Reads before the first written byte see zeros, as from a cleared window;
  // CopyMatch clears just the part such a read reaches.
  zeroedFrom_ = kWindowSize;
  writePos_ = flushPos_ = 0;
}

// Table header: bit 15 audio, bit 14 keep the previous lengths as the base of
// the deltas (else they restart from zero); in audio mode 2 more bits give the
// channel count - 1. Then 19 pre-code lengths of 4 bits, then the code lengths
// coded with the pre-code.
bool CRarUnpacker::ReadTables() {
  in_.RefillAbove(RarBitInput::kRefillTable);
  const std::uint32_t header = in_.Peek16();
  audio_ = (header & 0x8000) != 0;
  if ((header & 0x4000) == 0) prevLengths_.fill(0);
  in_.Consume(2);
  unsigned tableSize = kLzTableSize;
  if (audio_) {
    channels_ = ((header >> 12) & 3) + 1;
    if (channel_ >= channels_) channel_ = 0;
    in_.Consume(2);
    tableSize = channels_ * kAudioSymbols;
  }
  std::array<std::uint8_t, kMaxTableSize> lengths{};
  if (!ReadLengths(lengths.data(), tableSize)) return false;

  if (audio_) {
    for (unsigned c = 0; c < channels_; ++c)
      audioTables_[c].Build(&lengths[c * kAudioSymbols], kAudioSymbols, {nullptr, kAudioNewTables});
  } else {
    mainTable_.Build(&lengths[0], kMainSymbols, {kMainExtraBits.data(), kSymNewTables}, true);
    distTable_.Build(&lengths[kMainSymbols], kDistSymbols, {kDistBits.data()});
    repTable_.Build(&lengths[kMainSymbols + kDistSymbols], kRepSymbols, {kLengthBits.data()});
  }
  // Entries beyond this table keep their older values.
  std::copy_n(lengths.begin(), tableSize, prevLengths_.begin());
  return !in_.Overrun();
}

bool CRarUnpacker::ReadLengths(std::uint8_t* lengths, unsigned tableSize) {
  using T = RarDecodeTable;
  std::array<std::uint8_t, kPreSymbols> preLengths{};
  for (auto& len : preLengths) len = static_cast<std::uint8_t>(in_.Bits(4));
  preTable_.Build(preLengths.data(), kPreSymbols, {kPreExtraBits.data()});

  unsigned i = 0;
  while (i < tableSize) {
    in_.RefillAbove(RarBitInput::kRefillCodeLength);
    if (in_.Overrun()) return false;
    // Then code lengths from a bit buffer for as long as the read position
    // stays where neither that refill nor that check would act: the same
    // reads, without the two tests per code. One code with its extra bits
    // reads at most 22 bits.
    const RarBitInput::Cursor start = in_.Pause();
    RarBitInput::BitBuffer in(start);
    const std::uint32_t stopBit = (std::min(RarBitInput::kRefillCodeLength, start.stopPos) + 1) * 8;
    bool ok = true;
    do {
      in.Refill();
      const std::uint32_t e = preTable_.Entry(in.Top());
      const unsigned sym = T::Symbol(e);
      const std::uint32_t extra = T::Extra(e, in.Top());
      in.Consume(T::Total(e));
      if (sym < 16) {
        lengths[i] = static_cast<std::uint8_t>((sym + prevLengths_[i]) & 15);
        ++i;
        continue;
      }
      // A repeat at the very start has nothing to repeat: corrupt stream.
      if (sym == 16 && i == 0) {
        ok = false;
        break;
      }
      const std::uint8_t value = sym == 16 ? lengths[i - 1] : 0;
      const unsigned end = std::min(i + extra + (sym == 18 ? 11 : 3), tableSize);
      std::fill(lengths + i, lengths + end, value);
      i = end;
    } while (i < tableSize && in.BitPos(start) < stopBit);
    in_.Resume(in.Position(start));
    if (!ok) return false;
  }
  return true;
}

// The match that main-table entry `e` (symbols 256..297, not 269) codes,
// read from `in` from the entry's code on. A long match reads at most 51
// bits: a main code with its length bits (20), a distance code with its
// distance bits (31).
[[gnu::always_inline]] inline CRarUnpacker::Match CRarUnpacker::DecodeMatch(std::uint32_t e,
                                                                            RarBitInput::BitBuffer& in) {
  using T = RarDecodeTable;
  const unsigned symbol = T::Symbol(e);
  const std::uint32_t extra = T::Extra(e, in.Top());
  in.Consume(T::Total(e));
  if (symbol >= kSymLongMatch) {
    std::uint32_t length = kLengthBase[symbol - kSymLongMatch] + 3 + extra;
    const std::uint32_t d = distTable_.Entry(in.Top());
    const std::uint32_t distance = kDistBase[T::Symbol(d)] + 1 + T::Extra(d, in.Top());
    in.Consume(T::Total(d));
    length += (distance >= kDistBonus3) + (distance >= kDistBonus2);
    return {length, distance};
  }
  if (symbol >= kSymShortDist) return {2, kShortBase[symbol - kSymShortDist] + 1 + extra};
  if (symbol >= kSymOldDist) {
    const std::uint32_t distance = oldDist_[(oldDistCounter_ - (symbol - kSymRepeatLast)) & 3];
    const std::uint32_t r = repTable_.Entry(in.Top());
    std::uint32_t length = kLengthBase[T::Symbol(r)] + 2 + T::Extra(r, in.Top());
    in.Consume(T::Total(r));
    length += (distance >= kDistBonus3) + (distance >= kDistBonus2) + (distance >= kDistBonus1);
    return {length, distance};
  }
  return {lastLength_, lastDist_};
}

[[gnu::always_inline]] inline void CRarUnpacker::RememberMatch(Match m) {
  oldDist_[oldDistCounter_++ & 3] = m.distance;
  lastDist_ = m.distance;
  lastLength_ = m.length;
}

// Eight bytes at a time where the source lies at least eight bytes back, so
// that every chunk reads only bytes already written; the last chunk is
// copied again from its end, which rewrites bytes with their own values.
[[gnu::always_inline]] inline void CRarUnpacker::CopyWritten(std::uint8_t* __restrict dst, Match m) {
  const std::uint8_t* src = dst - m.distance;
  const std::uint32_t n = m.length;
  if (m.distance >= 8 && n >= 8) {
    for (std::uint32_t i = 0; i + 8 <= n; i += 8) std::memcpy(dst + i, src + i, 8);
    std::memcpy(dst + n - 8, src + n - 8, 8);
  } else if (m.distance == 1) {
    std::memset(dst, src[0], n);
  } else {
    for (std::uint32_t i = 0; i < n; ++i) dst[i] = src[i];
  }
}

// Whole chunks of kCopyChunk bytes, from a source at least one chunk back,
// so that each chunk reads only bytes already written. The last chunk may
// write up to kCopyChunk - 1 bytes past the match, which the next symbols
// overwrite (see MayOvershoot).
[[gnu::always_inline]] inline void CRarUnpacker::CopyChunks(std::uint8_t* __restrict dst, Match m) {
  const std::uint8_t* src = dst - m.distance;
  std::memcpy(dst, src, kCopyChunk);
  for (std::uint32_t i = kCopyChunk; i < m.length; i += kCopyChunk) std::memcpy(dst + i, src + i, kCopyChunk);
}

// Bytes past the write position are never read as output before they are
// written, with two exceptions: the zeroed part of the window beyond
// zeroedFrom_, and, once the window has been filled (zeroedFrom_ 0), the
// oldest output, which long distances reach. A copy that ends below
// writeEnd may overshoot when neither lies within its reach.
bool CRarUnpacker::MayOvershoot(std::uint32_t writeEnd) const {
  return writeEnd + kMaxMatchLength + kCopyChunk <= zeroedFrom_;
}

// How close the write position may come to bytes not yet flushed before a
// step flushes them: one step writes at most the longest match.
constexpr std::uint32_t kFlushMargin = 270;
static_assert(kFlushMargin >= kMaxMatchLength);

// The first write position at which DecodeBytes must hand over to
// DecodeStep: before the window end, with room for the longest match, and
// before the write position comes within kFlushMargin bytes of bytes not yet
// flushed. Below it, no step of the loop needs a flush, and no match written
// from there wraps around the window end.
std::uint32_t CRarUnpacker::WriteStop() const {
  std::uint32_t stop = kWindowSize - kFlushMargin;
  if (flushPos_ > writePos_) stop = std::min(stop, flushPos_ >= kFlushMargin ? flushPos_ - kFlushMargin + 1 : 0);
  return stop;
}

void CRarUnpacker::DecodeBytes(std::uint8_t* __restrict window) {
  using T = RarDecodeTable;
  const RarBitInput::Cursor start = in_.Pause();
  RarBitInput::BitBuffer in(start);
  const std::uint32_t writeStart = writePos_;
  std::uint32_t writePos = writeStart;
  // One comparison each for input and output per symbol: below these, no
  // refill, end of input, flush, window end or end of the entry can come
  // (DecodeStep takes those; the write position moves as the bytes left
  // do). The bytes loaded lie beyond the bits consumed, so a load position
  // within the limit keeps the read position within it. A symbol with its
  // extra bits reads at most 51 bits, fewer than a topped-up bit buffer
  // holds.
  const std::uint8_t* readEnd = start.buf + std::min(RarBitInput::kRefillStep, start.stopPos);
  const auto writeEnd = static_cast<std::uint32_t>(std::min<std::int64_t>(WriteStop(), writeStart + unpLeft_ + 1));
  bool overshoot = MayOvershoot(writeEnd);
  while (writePos < writeEnd) {
    in.Refill();
    if (in.LoadEnd() > readEnd) break;
    std::uint32_t e = mainTable_.FullEntry(in.Top());
    if (T::Total(e) == 0) [[unlikely]] {
      e = mainTable_.LongEntry(in.Top());
      if (T::Symbol(e) == kSymNewTables) break;
    }
    if (T::Symbol(e) < 256) {
      in.Consume(T::Total(e));
      window[writePos++] = static_cast<std::uint8_t>(T::Symbol(e));
      continue;
    }
    RarBitInput::BitBuffer matchIn = in;  // a copy: `in` itself never leaves the registers
    const Match m = DecodeMatch(e, matchIn);
    in = matchIn;
    if (m.distance - 1 < writePos) [[likely]] {
      // From bytes already written (distance 1..writePos); the write
      // position is below writeEnd, so the copy ends before the window end.
      RememberMatch(m);
      if (overshoot && m.distance >= kCopyChunk) {
        CopyChunks(window + writePos, m);
      } else {
        CopyWritten(window + writePos, m);
      }
      writePos += m.length;
    } else {
      writePos_ = writePos;
      CopyMatch(window, m);
      writePos = writePos_;
      overshoot = MayOvershoot(writeEnd);
    }
  }
  in_.Resume(in.Position(start));
  writePos_ = writePos;
  unpLeft_ -= writePos - writeStart;
}

void CRarUnpacker::DecodeAudio(std::uint8_t* __restrict window) {
  switch (channels_) {
    case 1: return DecodeAudioFrames<1>(window);
    case 2: return DecodeAudioFrames<2>(window);
    case 3: return DecodeAudioFrames<3>(window);
    default: return DecodeAudioFrames<4>(window);
  }
}

template <unsigned kChannels>
void CRarUnpacker::DecodeAudioFrames(std::uint8_t* __restrict window) {
  using T = RarDecodeTable;
  static_assert(kChannels >= 1 && kChannels <= kMaxChannels);
  if (channel_ != 0 || channels_ != kChannels) return;
  const RarBitInput::Cursor start = in_.Pause();
  RarBitInput::BitBuffer in(start);
  const std::uint32_t writeStart = writePos_;
  std::uint8_t* __restrict out = window + writeStart;
  std::int32_t channelDelta = channelDelta_;
  unsigned channel = 0;
  // As in DecodeBytes, but the output limits become one end position of
  // whole frames, and the input limit is checked once a frame: a top-up
  // covers three audio codes (15 bits at most each).
  const std::uint8_t* readEnd = start.buf + std::min(RarBitInput::kRefillStep, start.stopPos);
  const std::uint32_t writeStop = WriteStop();
  const std::uint64_t room = writeStop > writeStart ? std::min<std::uint64_t>(unpLeft_ + 1, writeStop - writeStart) : 0;
  const std::uint8_t* const frameEnd = out + (room - room % kChannels);
  std::array<RarAudioChannel::Live, kChannels> live;
  for (unsigned c = 0; c < kChannels; ++c) live[c] = audioState_[c].Begin();
  // One byte of channel c; false at a table read, which DecodeStep takes.
  auto decodeByte = [&]<unsigned c>() __attribute__((always_inline)) {
    const RarDecodeTable& table = audioTables_[c];
    std::uint32_t e = table.QuickEntry(in.Top());
    if (T::Total(e) == 0) [[unlikely]] {
      e = table.LongEntry(in.Top());
      if (T::Symbol(e) == kAudioNewTables) {
        channel = c;
        return false;
      }
    }
    in.Consume(T::Total(e));
    *out++ = audioState_[c].Decode(live[c], static_cast<std::uint8_t>(T::Symbol(e)), channelDelta);
    return true;
  };
  while (out != frameEnd) {
    in.Refill();
    if (in.LoadEnd() > readEnd) break;
    if (!decodeByte.template operator()<0>()) break;
    if constexpr (kChannels >= 2)
      if (!decodeByte.template operator()<1>()) break;
    if constexpr (kChannels >= 3)
      if (!decodeByte.template operator()<2>()) break;
    if constexpr (kChannels >= 4) {
      in.Refill();
      if (in.LoadEnd() > readEnd) {
        channel = 3;
        break;
      }
      if (!decodeByte.template operator()<3>()) break;
    }
  }
  for (unsigned c = 0; c < kChannels; ++c) audioState_[c].End(live[c]);
  in_.Resume(in.Position(start));
  const auto written = static_cast<std::uint32_t>(out - (window + writeStart));
  writePos_ = writeStart + written;
  unpLeft_ -= written;
  channel_ = channel;
  channelDelta_ = channelDelta;
}

[[gnu::always_inline]] inline bool CRarUnpacker::DecodeStep(std::uint8_t* __restrict window) {
  using T = RarDecodeTable;
  if (writePos_ == kWindowSize) zeroedFrom_ = 0;  // the output has filled the window
  writePos_ &= kWindowMask;
  in_.RefillAbove(RarBitInput::kRefillStep);
  if (in_.Overrun()) return false;
  if (((flushPos_ - writePos_) & kWindowMask) < kFlushMargin && flushPos_ != writePos_ && !Flush()) return false;

  // After the refill the read position lies at most kRefillStep into the
  // buffer, so a bit buffer's loads stay in its slack.
  const RarBitInput::Cursor start = in_.Pause();
  RarBitInput::BitBuffer in(start);
  if (audio_) {
    const std::uint32_t e = audioTables_[channel_].Entry(in.Top());
    in.Consume(T::Total(e));
    in_.Resume(in.Position(start));
    if (T::Symbol(e) == kAudioNewTables) return ReadTables();
    window[writePos_++] = audioState_[channel_].Decode(static_cast<std::uint8_t>(T::Symbol(e)), channelDelta_);
    if (++channel_ == channels_) channel_ = 0;
    --unpLeft_;
    return true;
  }

  const std::uint32_t e = mainTable_.Entry(in.Top());
  const unsigned symbol = T::Symbol(e);
  if (symbol < 256 || symbol == kSymNewTables) {
    in.Consume(T::Total(e));
    in_.Resume(in.Position(start));
    if (symbol == kSymNewTables) return ReadTables();
    window[writePos_++] = static_cast<std::uint8_t>(symbol);
    --unpLeft_;
    return true;
  }
  const Match m = DecodeMatch(e, in);
  in_.Resume(in.Position(start));
  unpLeft_ -= m.length;
  CopyMatch(window, m);
  return true;
}

void CRarUnpacker::ZeroUnwritten(std::uint8_t* window, Match m) {
  if (m.distance == 0) {
    // An old distance of the reset state: the match copies the bytes at the
    // write position onto themselves.
    const std::uint32_t end = std::min(writePos_ + m.length, zeroedFrom_);
    if (writePos_ < end) std::memset(window + writePos_, 0, end - writePos_);
    return;
  }
  // The match starts `distance - writePos_` bytes before the window end; all
  // of that end lies at or beyond the write position, so it is unwritten.
  const std::uint32_t from = kWindowSize - (m.distance - writePos_);
  if (from < zeroedFrom_) {
    std::memset(window + from, 0, zeroedFrom_ - from);
    zeroedFrom_ = from;
  }
}

void CRarUnpacker::CopyMatch(std::uint8_t* __restrict window, Match m) {
  RememberMatch(m);
  if ((m.distance > writePos_ || m.distance == 0) && zeroedFrom_ != 0) ZeroUnwritten(window, m);
  const std::uint32_t src = (writePos_ - m.distance) & kWindowMask;
  if (writePos_ + m.length <= kWindowSize && src + m.length <= kWindowSize) {
    // Neither side wraps: one block move when the two do not overlap, else
    // byte by byte, which repeats the pattern as the format wants.
    std::uint8_t* dst = window + writePos_;
    const std::uint8_t* from = window + src;
    if (m.distance >= m.length) {
      std::memmove(dst, from, m.length);
    } else {
      for (std::uint32_t n = 0; n < m.length; ++n) dst[n] = from[n];
    }
    writePos_ += m.length;  // may reach the window end; masked at the next step
    return;
  }
  if (writePos_ + m.length >= kWindowSize) zeroedFrom_ = 0;  // this copy fills the window
  for (std::uint32_t n = 0; n < m.length; ++n) {
    window[writePos_ & kWindowMask] = window[(src + n) & kWindowMask];
    writePos_ = (writePos_ + 1) & kWindowMask;
  }
}

// Bytes go out only for the requested entry, and never beyond its UNP_SIZE:
// a delivery that would pass it delivers nothing and ends decoding.
bool CRarUnpacker::Flush() {
  const std::uint32_t from = flushPos_ & kWindowMask, to = writePos_ & kWindowMask;
  flushPos_ = to;
  if (sink_ == nullptr || from == to) return true;
  const std::uint32_t count = (to - from) & kWindowMask;
  if (delivered_ + count > unpSize_) return false;
  delivered_ += count;
  if (from < to) {
    (*sink_)(window_ + from, count);
  } else {
    (*sink_)(window_ + from, kWindowSize - from);
    (*sink_)(window_, to);
  }
  return true;
}

}  // namespace rar
