#include "archive/RarUnpack.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace rar {

void CRarUnpacker::Unpack(std::uint8_t* window, const RarUnpackEntry& entry, RarBitInput::Source source,
                          const Sink* sink) {
  window_ = window;
  sink_ = sink;
  delivered_ = 0;
  unpSize_ = entry.unpSize;
  in_.Start(std::move(source), entry.packSize);
  // A solid entry with nothing before it in this extraction (a damaged
  // archive) starts from the reset state, without tables.
  if (!entry.solid || !hasState_) ResetState();
  if (!entry.solid && !ReadTables()) return;
  unpLeft_ = static_cast<std::int64_t>(entry.unpSize) - 1;
  while (unpLeft_ >= 0) {
    if (audio_) {
      DecodeBytes<true>(window);
    } else {
      DecodeBytes<false>(window);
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

void CRarUnpacker::ResetState() {
  hasState_ = true;
  audio_ = false;
  channels_ = 1;
  mainTable_ = distTable_ = repTable_ = RarDecodeTable{};
  audioTables_.fill(RarDecodeTable{});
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
    for (unsigned c = 0; c < channels_; ++c) audioTables_[c].Build(&lengths[c * kAudioSymbols], kAudioSymbols);
  } else {
    mainTable_.Build(&lengths[0], kMainSymbols);
    distTable_.Build(&lengths[kMainSymbols], kDistSymbols);
    repTable_.Build(&lengths[kMainSymbols + kDistSymbols], kRepSymbols);
  }
  // Entries beyond this table keep their older values.
  std::copy_n(lengths.begin(), tableSize, prevLengths_.begin());
  return !in_.Overrun();
}

bool CRarUnpacker::ReadLengths(std::uint8_t* lengths, unsigned tableSize) {
  std::array<std::uint8_t, kPreSymbols> preLengths{};
  for (auto& len : preLengths) len = static_cast<std::uint8_t>(in_.Bits(4));
  RarDecodeTable pre;
  pre.Build(preLengths.data(), kPreSymbols);

  unsigned i = 0;
  while (i < tableSize) {
    in_.RefillAbove(RarBitInput::kRefillCodeLength);
    if (in_.Overrun()) return false;
    const unsigned s = pre.Decode(in_);
    if (s < 16) {
      lengths[i] = static_cast<std::uint8_t>((s + prevLengths_[i]) & 15);
      ++i;
      continue;
    }
    unsigned n = 0;
    std::uint8_t value = 0;
    if (s == 16) {
      // A repeat at the very start has nothing to repeat: corrupt stream.
      if (i == 0) return false;
      n = in_.Bits(2) + 3;
      value = lengths[i - 1];
    } else if (s == 17) {
      n = in_.Bits(3) + 3;
    } else {
      n = in_.Bits(7) + 11;
    }
    const unsigned end = std::min(i + n, tableSize);
    std::fill(lengths + i, lengths + end, value);
    i = end;
  }
  return true;
}

template <bool kAudio>
void CRarUnpacker::DecodeBytes(std::uint8_t* __restrict window) {
  RarBitInput::Cursor in = in_.Pause();
  std::uint32_t writePos = writePos_;
  std::int64_t left = unpLeft_;
  const std::uint32_t flushPos = flushPos_;
  const unsigned channels = channels_;
  unsigned channel = channel_;
  std::int32_t channelDelta = channelDelta_;
  // The same checks, in the same order, as at the top of DecodeStep.
  while (left >= 0) {
    if (writePos == kWindowSize) zeroedFrom_ = 0;
    writePos &= kWindowMask;
    if (in.readPos > RarBitInput::kRefillStep || in.Overrun()) break;
    if (((flushPos - writePos) & kWindowMask) < 270 && flushPos != writePos) break;
    const RarDecodeTable& table = kAudio ? audioTables_[channel] : mainTable_;
    const std::uint32_t peek = in.Peek16();
    RarDecodeTable::QuickEntry q = table.Quick(peek);
    if (q.length == 0) q = table.DecodeLong(peek & 0xFFFE);
    const unsigned symbol = q.symbol;
    if (symbol == (kAudio ? kAudioNewTables : kSymNewTables)) break;
    in.Consume(q.length);
    if constexpr (kAudio) {
      window[writePos++] = audioState_[channel].Decode(static_cast<std::uint8_t>(symbol), channelDelta);
      if (++channel == channels) channel = 0;
      --left;
    } else if (symbol < 256) {
      window[writePos++] = static_cast<std::uint8_t>(symbol);
      --left;
    } else {
      RarBitInput::Cursor matchIn = in;  // a copy: `in` itself never leaves the registers
      const Match m = DecodeMatch(symbol, matchIn);
      in = matchIn;
      writePos_ = writePos;
      unpLeft_ = left;
      CopyMatch(window, m);
      writePos = writePos_;
      left = unpLeft_;
    }
  }
  in_.Resume(in);
  writePos_ = writePos;
  unpLeft_ = left;
  channel_ = channel;
  channelDelta_ = channelDelta;
}

[[gnu::always_inline]] inline bool CRarUnpacker::DecodeStep(std::uint8_t* __restrict window) {
  if (writePos_ == kWindowSize) zeroedFrom_ = 0;  // the output has filled the window
  writePos_ &= kWindowMask;
  in_.RefillAbove(RarBitInput::kRefillStep);
  if (in_.Overrun()) return false;
  if (((flushPos_ - writePos_) & kWindowMask) < 270 && flushPos_ != writePos_ && !Flush()) return false;

  if (audio_) {
    const unsigned symbol = audioTables_[channel_].Decode(in_);
    if (symbol == kAudioNewTables) return ReadTables();
    window[writePos_++] = audioState_[channel_].Decode(static_cast<std::uint8_t>(symbol), channelDelta_);
    if (++channel_ == channels_) channel_ = 0;
    --unpLeft_;
    return true;
  }

  const unsigned symbol = mainTable_.Decode(in_);
  if (symbol < 256) {
    window[writePos_++] = static_cast<std::uint8_t>(symbol);
    --unpLeft_;
    return true;
  }
  if (symbol == kSymNewTables) return ReadTables();
  RarBitInput::Cursor in = in_.Pause();
  const Match m = DecodeMatch(symbol, in);
  in_.Resume(in);
  CopyMatch(window, m);
  return true;
}

CRarUnpacker::Match CRarUnpacker::DecodeMatch(unsigned symbol, RarBitInput::Cursor& in) {
  if (symbol >= kSymLongMatch) return DecodeLongMatch(symbol, in);
  if (symbol >= kSymShortDist) return DecodeShortDistance(symbol, in);
  if (symbol >= kSymOldDist) return DecodeOldDistance(symbol, in);
  return {lastLength_, lastDist_};
}

CRarUnpacker::Match CRarUnpacker::DecodeOldDistance(unsigned symbol, RarBitInput::Cursor& in) {
  const std::uint32_t distance = oldDist_[(oldDistCounter_ - (symbol - kSymRepeatLast)) & 3];
  const unsigned r = repTable_.Decode(in);
  std::uint32_t length = kLengthBase[r] + 2 + in.Bits(kLengthBits[r]);
  length += (distance >= kDistBonus3) + (distance >= kDistBonus2) + (distance >= kDistBonus1);
  return {length, distance};
}

CRarUnpacker::Match CRarUnpacker::DecodeShortDistance(unsigned symbol, RarBitInput::Cursor& in) {
  const unsigned k = symbol - kSymShortDist;
  return {2, kShortBase[k] + 1 + in.Bits(kShortBits[k])};
}

CRarUnpacker::Match CRarUnpacker::DecodeLongMatch(unsigned symbol, RarBitInput::Cursor& in) {
  const unsigned l = symbol - kSymLongMatch;
  std::uint32_t length = kLengthBase[l] + 3 + in.Bits(kLengthBits[l]);
  const unsigned d = distTable_.Decode(in);
  const std::uint32_t distance = kDistBase[d] + 1 + in.Bits(kDistBits[d]);
  length += (distance >= kDistBonus3) + (distance >= kDistBonus2);
  return {length, distance};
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
  oldDist_[oldDistCounter_++ & 3] = m.distance;
  lastDist_ = m.distance;
  lastLength_ = m.length;
  unpLeft_ -= m.length;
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
