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
  // The used symbols, then the unused ones (room for the largest table twice).
  std::array<std::uint32_t, 2 * kMainSymbols> decodeNum{};
  static_assert(kMainSymbols >= kAudioSymbols);

  // What a table's symbols carry besides their code: the number of extra
  // bits that follow each symbol's code (none without a list), and one
  // symbol that leaves the decoding loops (none: `count` or above).
  struct Symbols {
    const std::uint8_t* extraBits = nullptr;
    unsigned escape = ~0u;
  };
  // Builds the table of `count` symbols from their code lengths (each taken
  // modulo 16; 0 = unused). A full lookup has kQuickBits bits whatever the
  // longest code, so that it can be read with FullEntry().
  void Build(const std::uint8_t* lengths, unsigned count, Symbols symbols, bool fullLookup = false);
  void Build(const std::uint8_t* lengths, unsigned count) { Build(lengths, count, Symbols{}); }
  // Decodes one symbol, always below maxNum, and consumes its code. An index
  // outside the table decodes as decodeNum[0], so corrupt codes never leave
  // the table.
  unsigned Decode(RarBitInput& in) const {
    const std::uint32_t e = Entry(std::uint64_t{in.Peek16()} << 48);
    in.Consume(CodeLength(e));
    return Symbol(e);
  }

  // The decoding loops take a symbol, its code and its extra bits as one
  // entry: total | extra << 8 | symbol << 16, where `total` is the code
  // length plus the extra bits, so that one shift consumes both, and the
  // extra bits are the low `extra` of the next `total` bits.
  static unsigned Total(std::uint32_t e) { return e & 0xFF; }
  static unsigned ExtraCount(std::uint32_t e) { return (e >> 8) & 0xFF; }
  static unsigned CodeLength(std::uint32_t e) { return Total(e) - ExtraCount(e); }
  static unsigned Symbol(std::uint32_t e) { return e >> 16; }
  // The extra bits of entry `e` at the front of `top` (left-aligned bits).
  static std::uint32_t Extra(std::uint32_t e, std::uint64_t top) {
    return static_cast<std::uint32_t>(top >> (64 - Total(e))) & ((1u << ExtraCount(e)) - 1);
  }

  // Codes of up to quickBits bits decode by one lookup of the next quickBits
  // bits; longer ones and the escape symbol (total 0 here) by the full
  // comparison. Both give the same symbol: for a short code neither its
  // length nor its index depends on the bits after the code. quickBits is
  // the longest code length, at most kQuickBits, so that a table of few short
  // codes (the pre-code, the repeat lengths) fills only the entries its codes
  // can select.
  static constexpr unsigned kQuickBits = 10;
  std::array<std::uint32_t, 1u << kQuickBits> quick{};
  unsigned quickShift = 63;  // 64 - quickBits; quickBits is 1 to kQuickBits
  // The lookup entry for the next bits, left-aligned in `top`; total 0: a
  // longer code or the escape symbol.
  std::uint32_t QuickEntry(std::uint64_t top) const { return quick[top >> quickShift]; }
  // The same for a table built with a full lookup: a shift by a constant.
  std::uint32_t FullEntry(std::uint64_t top) const { return quick[top >> (64 - kQuickBits)]; }
  // The entry for the next bits by the full comparison, for any code.
  std::uint32_t LongEntry(std::uint64_t top) const;
  std::uint32_t Entry(std::uint64_t top) const {
    const std::uint32_t e = QuickEntry(top);
    return Total(e) != 0 ? e : LongEntry(top);
  }

 private:
  const std::uint8_t* extraBits_ = nullptr;
  std::uint32_t MakeEntry(unsigned symbol, unsigned length) const;
};

}  // namespace rar
