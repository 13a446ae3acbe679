#include "archive/RarDecodeTable.h"

#include <algorithm>
#include <cstring>

namespace rar {

void RarDecodeTable::Build(const std::uint8_t* lengths, unsigned count, Symbols symbols, bool fullLookup) {
  extraBits_ = symbols.extraBits;
  // Four counters per length, one for each symbol modulo 4, so that runs of
  // equal lengths do not wait on one counter's previous increment.
  std::array<std::array<std::uint32_t, 16>, 4> partCount{};
  unsigned s = 0;
  for (; s + 4 <= count; s += 4)
    for (unsigned part = 0; part < 4; ++part) ++partCount[part][lengths[s + part] & 15];
  for (; s < count; ++s) ++partCount[s & 3][lengths[s] & 15];
  std::array<std::uint32_t, 16> lengthCount{};
  unsigned longest = 0;
  for (unsigned i = 1; i < 16; ++i) {
    lengthCount[i] = partCount[0][i] + partCount[1][i] + partCount[2][i] + partCount[3][i];
    if (lengthCount[i] != 0) longest = i;
  }

  decodeLen[0] = 0;
  decodePos[0] = 0;
  std::uint64_t n = 0;
  for (unsigned i = 1; i < 16; ++i) {
    n = 2 * (n + lengthCount[i]);
    decodeLen[i] = static_cast<std::uint32_t>(std::min<std::uint64_t>(n << (15 - i), 0xFFFF));
    decodePos[i] = decodePos[i - 1] + lengthCount[i - 1];
  }

  // Unused symbols go to the scratch part after `count`, which no index
  // reaches (indices at or beyond count decode as index 0).
  std::fill_n(decodeNum.begin(), count, 0);
  std::array<std::uint32_t, 16> next = decodePos;
  next[0] = count;
  for (unsigned sym = 0; sym < count; ++sym) decodeNum[next[lengths[sym] & 15]++] = sym;
  maxNum = count;

  // The lengths that LongEntry finds grow with the bits: the prefixes of codes
  // of one length form one range, in which each code (each index) covers a
  // run of 2^(quickBits - length) prefixes. The lower limit of a length
  // below quickBits is a multiple of two runs, or capped at 0xFFFF where no
  // prefix is left, so runs start at their own boundaries.
  const unsigned quickBits = fullLookup ? kQuickBits : std::clamp(longest, 1u, kQuickBits);
  const unsigned spareBits = 16 - quickBits;
  const std::uint32_t size = 1u << quickBits;
  quickShift = 64 - quickBits;
  // From one run to the next the index grows by one.
  std::uint32_t prefix = 0;
  for (unsigned length = 1; length <= quickBits; ++length) {
    const std::uint32_t end = std::min((decodeLen[length] + (1u << spareBits) - 1) >> spareBits, size);
    const std::uint32_t run = 1u << (quickBits - length);
    std::uint32_t index = decodePos[length] + (((prefix << spareBits) - decodeLen[length - 1]) >> (16 - length));
    for (; prefix < end; ++index) {
      const unsigned symbol = decodeNum[index < maxNum ? index : 0];
      const std::uint32_t entry = symbol == symbols.escape ? 0 : MakeEntry(symbol, length);
      const std::uint32_t runEnd = std::min(end, prefix + run);
      if (runEnd - prefix >= 4) {
        // Runs are powers of two, aligned to themselves: four at a time.
        const std::uint32_t four[4] = {entry, entry, entry, entry};
        for (; prefix < runEnd; prefix += 4) std::memcpy(&quick[prefix], four, sizeof four);
      }
      for (; prefix < runEnd; ++prefix) quick[prefix] = entry;
    }
  }
  std::fill(quick.begin() + prefix, quick.begin() + size, 0u);  // longer codes
}

std::uint32_t RarDecodeTable::MakeEntry(unsigned symbol, unsigned length) const {
  const unsigned extra = extraBits_ != nullptr ? extraBits_[symbol] : 0;
  return (length + extra) | extra << 8 | symbol << 16;
}

std::uint32_t RarDecodeTable::LongEntry(std::uint64_t top) const {
  const auto v = static_cast<std::uint32_t>(top >> 48) & 0xFFFE;
  unsigned length = 15;
  for (unsigned i = 1; i < 15; ++i) {
    if (v < decodeLen[i]) {
      length = i;
      break;
    }
  }
  std::uint32_t index = decodePos[length] + ((v - decodeLen[length - 1]) >> (16 - length));
  if (index >= maxNum) index = 0;
  return MakeEntry(decodeNum[index], length);
}

}  // namespace rar
