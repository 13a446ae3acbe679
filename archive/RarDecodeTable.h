// A canonical Huffman decoding table as the RAR 2.0 stream defines it.
//
// Codes are assigned in order of (length, symbol). decodeLen[i] is the
// exclusive upper limit of the codes of i bits, left-aligned to 16 bits and
// capped at 0xFFFF; decodePos[i] is the index in decodeNum of the first symbol
// of length i; decodeNum lists the used symbols sorted by (length, symbol).
#pragma once

#include <array>
#include <cstdint>

#include "archive/RarBitInput.h"
#include "archive/RarFormat.h"

namespace rar {

struct RarDecodeTable {
  std::uint32_t maxNum = 0;
  std::array<std::uint32_t, 16> decodeLen{};
  std::array<std::uint32_t, 16> decodePos{};
  std::array<std::uint32_t, kAudioSymbols * 2> decodeNum{};  // room for the largest table
  static_assert(kAudioSymbols * 2 >= kMainSymbols);

  // Builds the table of `count` symbols from their code lengths (each taken
  // modulo 16; 0 = unused).
  void Build(const std::uint8_t* lengths, unsigned count);
  // Decodes one symbol, always below maxNum. An index outside the table
  // decodes as decodeNum[0], so corrupt codes never leave the table.
  // `Input` is RarBitInput or its Cursor.
  template <class Input>
  unsigned Decode(Input& in) const {
    const std::uint32_t v = in.Peek16() & 0xFFFE;
    QuickEntry q = Quick(std::uint64_t{v} << 48);
    if (q.length == 0) q = DecodeLong(v);
    in.Consume(q.length);
    return q.symbol;
  }

  // Codes of up to quickBits bits decode by one lookup of the next quickBits
  // bits; longer ones (length 0 here) by the full comparison. Both give the
  // same symbol: for a short code neither its length nor its index depends
  // on the bits after the code. quickBits is the longest code length, at
  // most kQuickBits, so that a table of few short codes (the pre-code, the
  // repeat lengths) fills only the entries its codes can select.
  static constexpr unsigned kQuickBits = 10;
  struct QuickEntry {
    std::uint16_t symbol;
    std::uint8_t length;
  };
  // Entries packed as length | symbol << 16: one 32-bit store each, and the
  // length, which the bit position waits on, in the low byte.
  std::array<std::uint32_t, 1u << kQuickBits> quick{};
  unsigned quickShift = 63;  // 64 - quickBits; quickBits is 1 to kQuickBits
  // The lookup entry for the next bits, left-aligned in `top`; length 0: a
  // longer code.
  QuickEntry Quick(std::uint64_t top) const {
    const std::uint32_t e = quick[top >> quickShift];
    return {static_cast<std::uint16_t>(e >> 16), static_cast<std::uint8_t>(e)};
  }
  // The symbol and code length for the next 16 bits `v` (low bit clear) by
  // the full comparison, for the codes the lookup leaves out. (Returned by
  // value: an out-parameter would keep a decoding loop's length in memory.)
  QuickEntry DecodeLong(std::uint32_t v) const;

 private:
  // The code length and decodeNum index that the 16 bits `v` select.
  void Locate(std::uint32_t v, unsigned& length, std::uint32_t& index) const;
};

}  // namespace rar
