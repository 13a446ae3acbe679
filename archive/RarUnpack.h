// RAR 2.0 decompression (unpack versions 13 to 20): LZ77 over a 1 MB window
// with Huffman-coded literals and matches, or audio blocks of predicted deltas
// for one to four interleaved channels. Tables travel in the stream; a solid
// entry continues the tables, window and history of the entry before it.
//
// There are no error results: corrupt input ends decoding early and the
// caller's CRC check fails the entry. Every table index, window position and
// buffer access stays inside its array whatever the input.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "archive/RarAudio.h"
#include "archive/RarBitInput.h"
#include "archive/RarDecodeTable.h"
#include "archive/RarFormat.h"

namespace rar {

struct RarUnpackEntry {
  bool solid = false;         // HEAD_FLAGS 0x0010
  std::uint32_t unpSize = 0;  // UNP_SIZE
  std::uint32_t packSize = 0; // PACK_SIZE
};

class CRarUnpacker {
 public:
  // Receives the unpacked bytes of the requested entry, in order.
  using Sink = std::function<void(const std::uint8_t* bytes, std::uint32_t count)>;

  // Unpacks one entry into `window` (kWindowSize bytes). With a sink, the
  // entry's bytes go to it, never more than unpSize in all; without one the
  // entry is decoded only for the state that a later solid entry needs.
  void Unpack(std::uint8_t* window, const RarUnpackEntry& entry, RarBitInput::Source source, const Sink* sink);
  // Starts a new extraction: the next entry cannot continue older state.
  void BeginExtraction() { hasState_ = false; }

 private:
  struct Match {
    std::uint32_t length, distance;
  };

  // The state of a new extraction; the tables are emptied only when asked,
  // for an entry that decodes without reading tables of its own.
  void ResetState(bool clearTables);
  bool ReadTables();
  bool ReadLengths(std::uint8_t* lengths, unsigned tableSize);
  // One symbol. The window comes as a restrict pointer: its byte stores then
  // cannot alias this object's members, which stay in registers.
  bool DecodeStep(std::uint8_t* __restrict window);  // false: decoding ends here
  // Runs the LZ steps that need no refill, flush or table read (literals,
  // matches) with the hot state in locals, up to the first step that needs
  // more; DecodeStep then takes that step from its start.
  void DecodeBytes(std::uint8_t* __restrict window);
  // The same for audio, in whole frames (one byte of each of kChannels
  // channels, from channel 0), so that the channel of each byte, and with it
  // its table and predictor, is known at compile time. Decodes nothing when
  // the next byte is not the start of a frame: DecodeStep takes such bytes.
  template <unsigned kChannels>
  void DecodeAudioFrames(std::uint8_t* __restrict window);
  // DecodeAudioFrames for the current channel count.
  void DecodeAudio(std::uint8_t* __restrict window);
  std::uint32_t WriteStop() const;
  // Copies match `m` (distance 1 to the write position) to `dst`, the write
  // position, when neither side wraps.
  static void CopyWritten(std::uint8_t* __restrict dst, Match m);
  // The same for a distance of at least kCopyChunk, writing whole chunks.
  static constexpr std::uint32_t kCopyChunk = 8;
  static void CopyChunks(std::uint8_t* __restrict dst, Match m);
  // Whether a copy below writeEnd may write past its match's end.
  bool MayOvershoot(std::uint32_t writeEnd) const;
  // Records `m` as the last match and in the old distances.
  void RememberMatch(Match m);
  // Any match, wrapping around the window end where it must.
  void CopyMatch(std::uint8_t* __restrict window, Match m);
  // Zeroes the never-written part of the window that match `m` would read:
  // before the first output, or at the write position itself (distance 0).
  void ZeroUnwritten(std::uint8_t* window, Match m);
  // The match that main-table entry `e` (symbol 256..297, not 269) codes,
  // with its extra bits and its distance or repeat-length code from `in`.
  Match DecodeMatch(std::uint32_t e, RarBitInput::BitBuffer& in);
  // Delivers the window bytes from the flush position up to the write position.
  bool Flush();
  unsigned DecodeTableSymbol() {
    return audio_ ? audioTables_[channel_].Decode(in_) : mainTable_.Decode(in_);
  }

  RarBitInput in_;
  bool hasState_ = false;
  std::uint8_t* window_ = nullptr;
  std::uint32_t writePos_ = 0, flushPos_ = 0;
  // The window is cleared lazily after a reset: every position below the write
  // position holds output, [zeroedFrom_, kWindowSize) beyond it holds zeros,
  // and zeroedFrom_ is 0 once the output has filled the window.
  std::uint32_t zeroedFrom_ = kWindowSize;
  std::int64_t unpLeft_ = 0;
  const Sink* sink_ = nullptr;
  std::uint64_t delivered_ = 0, unpSize_ = 0;

  RarDecodeTable mainTable_, distTable_, repTable_;
  // The pre-code of the table being read: kept here, as Build sets every
  // part that decoding reads, so that a table read clears no table.
  RarDecodeTable preTable_;
  std::array<RarDecodeTable, kMaxChannels> audioTables_;
  std::array<std::uint8_t, kMaxTableSize> prevLengths_{};

  bool audio_ = false;
  unsigned channels_ = 1, channel_ = 0;
  std::int32_t channelDelta_ = 0;
  std::array<RarAudioChannel, kMaxChannels> audioState_{};

  std::array<std::uint32_t, 4> oldDist_{};
  std::uint32_t oldDistCounter_ = 0;
  std::uint32_t lastDist_ = 0, lastLength_ = 0;
};

}  // namespace rar
