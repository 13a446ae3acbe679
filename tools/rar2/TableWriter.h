// Writes a table read of the RAR 2.0 stream: a 2-bit header (audio flag,
// keep-previous flag), in audio mode 2 bits of channel count - 1, 19 pre-code
// lengths of 4 bits, then the code lengths, each coded with the pre-code as a
// delta against the previous length of its position (symbols 0..15) or as a
// run (16: repeat the length before 3..6 times; 17: 3..10 zeros; 18: 11..138
// zeros).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "archive/RarFormat.h"
#include "tools/rar2/BitWriter.h"

namespace rar {

using PrevLengths = std::array<std::uint8_t, kMaxTableSize>;

struct TableLayout {
  bool audio = false;
  unsigned channels = 1;
  unsigned Size() const { return audio ? channels * kAudioSymbols : kLzTableSize; }
  bool operator==(const TableLayout&) const = default;
};

// Writes the tables `lengths` (layout.Size() entries) and updates `prev` as
// the decoder does. With `keepPrevious` the deltas are taken against `prev`,
// else against zeros.
void WriteTables(BitWriter& out, const TableLayout& layout, bool keepPrevious, const std::uint8_t* lengths,
                 PrevLengths& prev);

// The bits WriteTables would write.
std::uint64_t TableBits(const TableLayout& layout, bool keepPrevious, const std::uint8_t* lengths,
                        const PrevLengths& prev);

}  // namespace rar
