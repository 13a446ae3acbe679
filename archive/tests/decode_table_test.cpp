// Symbol decoding against the format's definition, written out plainly here:
// for every 16-bit input and tables complete, incomplete and over-full, the
// decoder's lookup must give the same symbol and length as the definition.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "archive/RarDecodeTable.h"

namespace {

struct Decoded {
  unsigned symbol, length;
};

// The definition: limits and first indices per length, then the smallest
// length whose limit lies above the (even) 16 bits, then the index.
class Reference {
 public:
  explicit Reference(const std::vector<std::uint8_t>& lengths) : size_(lengths.size()) {
    std::uint32_t count[16] = {};
    for (auto l : lengths) ++count[l & 15];
    count[0] = 0;
    std::uint64_t n = 0;
    for (unsigned i = 1; i < 16; ++i) {
      n = 2 * (n + count[i]);
      limit_[i] = std::min<std::uint64_t>(n << (15 - i), 0xFFFF);
      pos_[i] = pos_[i - 1] + count[i - 1];
    }
    for (unsigned len = 1; len < 16; ++len)
      for (unsigned s = 0; s < lengths.size(); ++s)
        if ((lengths[s] & 15) == len) sorted_.push_back(s);
  }
  Decoded Decode(std::uint32_t bits) const {
    const std::uint32_t v = bits & 0xFFFE;
    unsigned len = 15;
    for (unsigned i = 1; i < 15; ++i)
      if (v < limit_[i]) {
        len = i;
        break;
      }
    std::uint64_t k = pos_[len] + ((v - limit_[len - 1]) >> (16 - len));
    if (k >= size_) k = 0;
    return {k < sorted_.size() ? sorted_[k] : 0, len};
  }

 private:
  std::size_t size_;
  std::uint64_t limit_[16] = {}, pos_[16] = {};
  std::vector<unsigned> sorted_;
};

TEST(DecodeTable, LookupMatchesTheDefinitionForEveryInput) {
  std::mt19937 rng(11);
  std::vector<std::vector<std::uint8_t>> tables = {
      std::vector<std::uint8_t>(298, 9),                      // flat, incomplete
      std::vector<std::uint8_t>(19, 0),                        // empty
      std::vector<std::uint8_t>(28, 1),                        // over-full
  };
  for (int t = 0; t < 12; ++t) {
    std::vector<std::uint8_t> lengths(t % 2 ? 257 : 48);
    for (auto& l : lengths) l = static_cast<std::uint8_t>(rng() % (t < 6 ? 16 : 8) == 0 ? 0 : 1 + rng() % 15);
    tables.push_back(lengths);
  }
  // One table rebuilt for every case, as the decoder rebuilds its tables:
  // nothing of an earlier build may show through.
  rar::RarDecodeTable table;
  for (std::size_t t = 0; t < tables.size(); ++t) {
    SCOPED_TRACE(t);
    const std::vector<std::uint8_t>& lengths = tables[t];
    const Reference reference(lengths);
    table.Build(lengths.data(), static_cast<unsigned>(lengths.size()));
    // Every 16-bit pattern in turn, one per 16-bit word of one stream; after
    // each symbol the rest of its word is skipped.
    std::vector<std::uint8_t> stream;
    for (std::uint32_t bits = 0; bits < 0x10000; ++bits) {
      stream.push_back(static_cast<std::uint8_t>(bits >> 8));
      stream.push_back(static_cast<std::uint8_t>(bits));
    }
    std::size_t offset = 0;
    rar::RarBitInput in;
    in.Start([&](std::uint8_t* b, std::uint32_t n) {
      const auto k = static_cast<std::uint32_t>(std::min<std::size_t>(n, stream.size() - offset));
      std::memcpy(b, stream.data() + offset, k);
      offset += k;
      return k;
    }, static_cast<std::uint32_t>(stream.size()));
    std::uint64_t consumed = 0;  // bits before the buffer start
    for (std::uint32_t bits = 0; bits < 0x10000; ++bits) {
      const std::uint64_t before = in.BitsRead();
      const unsigned symbol = table.Decode(in);
      const Decoded want = reference.Decode(bits);
      ASSERT_EQ(symbol, want.symbol) << bits;
      ASSERT_EQ(in.BitsRead() - before, want.length) << bits;
      in.Consume(16 - want.length);
      const std::uint64_t at = in.BitsRead();
      in.RefillAbove(rar::RarBitInput::kRefillStep);
      consumed += at - in.BitsRead();
    }
    EXPECT_EQ(consumed + in.BitsRead(), stream.size() * 8);
  }
}

}  // namespace
