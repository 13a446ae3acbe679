// Finds LZ77 matches over the 1 MB window with hash chains and chooses a
// parse with lazy matching: a match is put off by one byte when the next
// position offers a better one. Repeats of the four last distances are tried
// first at every position, since they are the cheapest matches to code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/rar2/MatchHistory.h"

namespace rar {

// A literal (length 0) or a match of `length` bytes `distance` back.
struct LzToken {
  std::uint32_t length;
  std::uint32_t distance;  // the literal byte when length is 0
};

struct LzLevel {
  unsigned maxChain;    // hash-chain steps per position
  unsigned niceLength;  // stop searching at a match this long
  bool lazy;
};
LzLevel LzLevelFor(int level);  // 1 (fastest) .. 5 (best)

class LzParser {
 public:
  explicit LzParser(LzLevel level);

  // Parses data[start, end). The bytes data[0, start) are earlier history
  // that matches may reach (a solid archive's earlier entries); they must
  // have gone through Parse or Insert before. `history` is updated as the
  // decoder will update it.
  void Parse(const std::uint8_t* data, std::size_t start, std::size_t end, MatchHistory& history,
             std::vector<LzToken>& out);
  // Enters data[start, end) into the hash chains without parsing it.
  void Insert(const std::uint8_t* data, std::size_t start, std::size_t end);

 private:
  struct Candidate {
    std::uint32_t length = 0, distance = 0;
    int score = 0;
  };
  Candidate Best(const std::uint8_t* data, std::size_t pos, std::size_t end, const MatchHistory& history) const;
  void InsertAt(const std::uint8_t* data, std::size_t pos, std::size_t end);

  LzLevel level_;
  std::vector<std::uint32_t> head_;   // 3-byte hash -> last position + 1
  std::vector<std::uint32_t> chain_;  // position & window mask -> previous position + 1
  std::vector<std::uint32_t> head2_;  // 2-byte value -> last position + 1
};

}  // namespace rar
