// Length-limited Huffman code lengths and the canonical codes that the RAR
// 2.0 decoder assigns to them: codes in order of (length, symbol), each
// length's first code following the last code of the length before.
#pragma once

#include <cstdint>
#include <vector>

namespace rar {

// Code lengths (0 = unused) of at most `maxLength` bits for the given symbol
// frequencies. A single used symbol gets length 1.
std::vector<std::uint8_t> HuffmanLengths(const std::vector<std::uint32_t>& freqs, unsigned maxLength);

// The canonical code of each symbol, right-aligned in `length` bits.
std::vector<std::uint16_t> CanonicalCodes(const std::vector<std::uint8_t>& lengths);

// Bits that coding `freqs` with `lengths` takes (symbols with a frequency
// but no code count as very expensive).
std::uint64_t CodedBits(const std::vector<std::uint32_t>& freqs, const std::vector<std::uint8_t>& lengths);

}  // namespace rar
