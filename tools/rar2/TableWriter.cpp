/*
 * Turns code lengths into delta and run symbols, builds a pre-code from how often those symbols
 * occur, then writes everything or only counts the bits. Both public functions go through Emit, so
 * the counted cost and the written size come from one calculation. Only WriteTables changes the
 * previous lengths, and it must do so after Emit, which still needs the old ones.
 */
#include "tools/rar2/TableWriter.h"

#include <algorithm>

#include "tools/rar2/Huffman.h"

namespace rar {
namespace {

struct LengthOp {
  std::uint8_t symbol;
  std::uint8_t extraBits;
  std::uint8_t extra;
};

std::vector<LengthOp> LengthOps(const std::uint8_t* lengths, unsigned size, const std::uint8_t* base) {
  std::vector<LengthOp> ops;
  unsigned i = 0;
  while (i < size) {
    const std::uint8_t len = lengths[i];
    unsigned run = 1;
    if (len == 0) {
      while (i + run < size && lengths[i + run] == 0 && run < 138) ++run;
      // The extra bits hold the run less its minimum: 138 zeros give 127, the largest value 7 bits
      // can carry.
      if (run >= 11) {
        ops.push_back({18, 7, static_cast<std::uint8_t>(run - 11)});
        i += run;
        continue;
      }
      if (run >= 3) {
        ops.push_back({17, 3, static_cast<std::uint8_t>(run - 3)});
        i += run;
        continue;
      }
    } else if (i > 0 && lengths[i - 1] == len && base[i] != len) {
      // Repeats pay only where the deltas would not already be zero.
      while (i + run < size && lengths[i + run] == len && run < 6) ++run;
      if (run >= 3) {
        ops.push_back({16, 2, static_cast<std::uint8_t>(run - 3)});
        i += run;
        continue;
      }
    }
    // The delta wraps modulo 16: length 3 over a base of 5 gives 14, and (5 + 14) & 15 is 3 again.
    ops.push_back({static_cast<std::uint8_t>((len - base[i]) & 15), 0, 0});
    ++i;
  }
  return ops;
}

// Pre-code lengths and the ops, or only their size when `out` is null.
std::uint64_t Emit(BitWriter* out, const TableLayout& layout, bool keepPrevious, const std::uint8_t* lengths,
                   const PrevLengths& prev) {
  static const PrevLengths kZeros{};
  const std::vector<LengthOp> ops = LengthOps(lengths, layout.Size(), keepPrevious ? prev.data() : kZeros.data());
  std::vector<std::uint32_t> freqs(kPreSymbols, 0);
  for (const LengthOp& op : ops) ++freqs[op.symbol];
  const std::vector<std::uint8_t> preLengths = HuffmanLengths(freqs, kMaxCodeLength);
  // With 19 pre-symbols the fixed part is 78 bits, or 80 in audio mode.
  std::uint64_t bits = 2 + (layout.audio ? 2 : 0) + 4 * kPreSymbols;
  for (const LengthOp& op : ops) bits += preLengths[op.symbol] + op.extraBits;
  if (out == nullptr) return bits;

  out->Put(layout.audio ? 1 : 0, 1);
  out->Put(keepPrevious ? 1 : 0, 1);
  if (layout.audio) out->Put(layout.channels - 1, 2);
  for (const auto len : preLengths) out->Put(len, 4);
  const std::vector<std::uint16_t> codes = CanonicalCodes(preLengths);
  for (const LengthOp& op : ops) {
    out->Put(codes[op.symbol], preLengths[op.symbol]);
    out->Put(op.extra, op.extraBits);
  }
  return bits;
}

}  // namespace

void WriteTables(BitWriter& out, const TableLayout& layout, bool keepPrevious, const std::uint8_t* lengths,
                 PrevLengths& prev) {
  Emit(&out, layout, keepPrevious, lengths, prev);
  // A layout smaller than the array leaves a tail uncopied, which must then be zero, not stale.
  if (!keepPrevious) prev.fill(0);
  std::copy_n(lengths, layout.Size(), prev.begin());
}

std::uint64_t TableBits(const TableLayout& layout, bool keepPrevious, const std::uint8_t* lengths,
                        const PrevLengths& prev) {
  return Emit(nullptr, layout, keepPrevious, lengths, prev);
}

}  // namespace rar
