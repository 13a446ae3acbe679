/*
 * Turns symbol counts into prefix codes in two steps: HuffmanLengths finds how long each code is,
 * and CanonicalCodes derives the code values from the lengths alone. The length limit is met by
 * building an unrestricted tree and rebuilding it from flattened weights while it is too deep.
 * CodedBits prices a set of lengths without producing codes.
 */
#include "tools/rar2/Huffman.h"

#include <algorithm>
#include <queue>

namespace rar {
namespace {

// Plain Huffman depths by repeatedly joining the two lightest nodes.
std::vector<std::uint8_t> UnlimitedLengths(const std::vector<std::uint64_t>& freqs) {
  struct Node {
    std::uint64_t weight;
    int left, right;  // -1 for a leaf
    unsigned symbol;
  };
  std::vector<Node> nodes;
  using Item = std::pair<std::uint64_t, int>;
  // std::greater puts the lightest node on top. Equal weights are ordered by node index, so the
  // same counts give the same lengths.
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
  for (unsigned s = 0; s < freqs.size(); ++s) {
    if (freqs[s] == 0) continue;
    nodes.push_back({freqs[s], -1, -1, s});
    heap.push({freqs[s], static_cast<int>(nodes.size() - 1)});
  }
  std::vector<std::uint8_t> lengths(freqs.size(), 0);
  // A lone symbol would be the root at depth 0, which means unused, so it is given one bit.
  if (nodes.size() == 1) lengths[nodes[0].symbol] = 1;
  if (nodes.size() <= 1) return lengths;
  while (heap.size() > 1) {
    const Item a = heap.top();
    heap.pop();
    const Item b = heap.top();
    heap.pop();
    nodes.push_back({a.first + b.first, a.second, b.second, 0});
    heap.push({a.first + b.first, static_cast<int>(nodes.size() - 1)});
  }
  // Depth-first walk from the root, carrying the depth.
  std::vector<std::pair<int, unsigned>> stack = {{heap.top().second, 0}};
  while (!stack.empty()) {
    const auto [index, depth] = stack.back();
    stack.pop_back();
    const Node& n = nodes[index];
    if (n.left < 0) {
      lengths[n.symbol] = static_cast<std::uint8_t>(std::min(depth, 255u));
    } else {
      stack.push_back({n.left, depth + 1});
      stack.push_back({n.right, depth + 1});
    }
  }
  return lengths;
}

}  // namespace

std::vector<std::uint8_t> HuffmanLengths(const std::vector<std::uint32_t>& freqs, unsigned maxLength) {
  std::vector<std::uint64_t> weights(freqs.begin(), freqs.end());
  // Halving with the low bit set keeps used symbols above zero: weights 1 and 100 become 1 and 51.
  // Repeated, the used weights all reach 1 and the tree is balanced, so the loop ends provided
  // `maxLength` bits can tell that many symbols apart.
  for (;;) {
    std::vector<std::uint8_t> lengths = UnlimitedLengths(weights);
    if (*std::max_element(lengths.begin(), lengths.end()) <= maxLength) return lengths;
    // Too deep: flatten the distribution and try again.
    for (auto& w : weights)
      if (w != 0) w = (w >> 1) | 1;
  }
}

std::vector<std::uint16_t> CanonicalCodes(const std::vector<std::uint8_t>& lengths) {
  std::uint32_t count[17] = {};
  for (const auto len : lengths) ++count[len];
  // Unused symbols must not take up code space.
  count[0] = 0;
  std::uint32_t next[17] = {};
  std::uint32_t code = 0;
  for (unsigned len = 1; len <= 16; ++len) {
    // Lengths {2, 1, 2} give first codes 0 for one bit and (0 + 1) << 1 = 2 for two bits, so the
    // symbols get 10, 0 and 11 in binary.
    code = (code + count[len - 1]) << 1;
    next[len] = code;
  }
  std::vector<std::uint16_t> codes(lengths.size(), 0);
  for (std::size_t s = 0; s < lengths.size(); ++s)
    if (lengths[s] != 0) codes[s] = static_cast<std::uint16_t>(next[lengths[s]]++);
  return codes;
}

std::uint64_t CodedBits(const std::vector<std::uint32_t>& freqs, const std::vector<std::uint8_t>& lengths) {
  std::uint64_t bits = 0;
  for (std::size_t s = 0; s < freqs.size(); ++s) {
    if (freqs[s] == 0) continue;
    bits += static_cast<std::uint64_t>(freqs[s]) * (lengths[s] != 0 ? lengths[s] : 1000);
  }
  return bits;
}

}  // namespace rar
