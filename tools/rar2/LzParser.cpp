/*
 * Parse walks the input, asks Best for the highest-scoring match at each position it decides on,
 * and emits a literal or a match. InsertAt enters positions into the hash tables, which hold
 * position + 1 so that 0 can mean none. Positions have to be entered in ascending order and only
 * after they were searched, or a position would find itself. The tables outlive a call, so a later
 * Parse over the same, extended buffer can reach back into earlier data.
 */
#include "tools/rar2/LzParser.h"

#include <algorithm>
#include <bit>

namespace rar {
namespace {

constexpr unsigned kHashBits = 19;

std::uint32_t Hash3(const std::uint8_t* p) {
  const std::uint32_t v = p[0] | p[1] << 8 | p[2] << 16;
  // The top bits of the product serve as the hash. Different triples can share a value, so Best
  // still compares the bytes.
  return (v * 2654435761u) >> (32 - kHashBits);
}

std::uint32_t MatchLength(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t limit) {
  std::uint32_t n = 0;
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

// Rough bits saved by a match against coding its bytes as literals; the
// parse takes the candidate that saves most.
int Score(std::uint32_t length, std::uint32_t distance, bool oldDistance) {
  constexpr int kLiteralBits = 7;
  // A new match of 3 bytes at distance 1000 costs 9 + 10 and scores 21 - 19 = 2. At distance 5000
  // the cost is 9 + 13 and the score -1, so Best passes it over for a literal.
  const int cost = oldDistance ? 8 : (length == 2 ? 10 : 9 + std::bit_width(distance));
  return static_cast<int>(length) * kLiteralBits - cost;
}

}  // namespace

LzLevel LzLevelFor(int level) {
  switch (level) {
    case 1: return {4, 32, false};
    case 2: return {16, 64, true};
    case 3: return {64, 128, true};
    case 4: return {256, 258, true};
    default: return {1024, 258, true};
  }
}

LzParser::LzParser(LzLevel level)
    : level_(level), head_(1u << kHashBits, 0), chain_(kWindowSize, 0), head2_(1u << 16, 0) {}

void LzParser::InsertAt(const std::uint8_t* data, std::size_t pos, std::size_t end) {
  if (pos + 2 <= end) head2_[data[pos] | data[pos + 1] << 8] = static_cast<std::uint32_t>(pos + 1);
  // A 3-byte hash needs three bytes before `end`, so the last two positions of a range get no
  // chain entry.
  if (pos + 3 > end) return;
  std::uint32_t& h = head_[Hash3(data + pos)];
  // The old head must be saved as this position's link before the head is overwritten, or the rest
  // of the chain is lost.
  chain_[pos & kWindowMask] = h;
  h = static_cast<std::uint32_t>(pos + 1);
}

void LzParser::Insert(const std::uint8_t* data, std::size_t start, std::size_t end) {
  for (std::size_t pos = start; pos < end; ++pos) InsertAt(data, pos, end);
}

LzParser::Candidate LzParser::Best(const std::uint8_t* data, std::size_t pos, std::size_t end,
                                   const MatchHistory& history) const {
  Candidate best;
  const auto limit = static_cast<std::uint32_t>(std::min<std::size_t>(end - pos, kMaxLongLength));
  if (limit < 2) return best;
  auto consider = [&](std::uint32_t length, std::uint32_t distance, bool old) {
    const int score = Score(length, distance, old);
    // The strict comparison starts from score 0, so a match has to save bits to be taken, and on a
    // tie the candidate considered earlier wins.
    if (score > best.score) best = {length, distance, score};
  };
  // The last distances first: cheapest to code.
  for (unsigned j = 0; j < 4; ++j) {
    const std::uint32_t d = history.Old(j);
    if (d == 0 || d > pos || d > kMaxDistance) continue;
    const std::uint32_t full = MatchLength(data + pos, data + pos - d, limit);
    // Repeating the last match requires exactly its length, so that length is offered even when
    // more bytes agree; the longer version competes separately below.
    if (d == history.lastDistance && history.lastLength >= 2 && full >= history.lastLength)
      consider(history.lastLength, d, true);
    const std::uint32_t len = std::min(full, 257 + OldBonus(d));
    if (OldKindFits(len, d)) consider(len, d, true);
  }
  // Short matches of two bytes within 256.
  const std::uint32_t two = head2_[data[pos] | data[pos + 1] << 8];
  if (two != 0 && pos - (two - 1) <= kMaxShortDistance) consider(2, static_cast<std::uint32_t>(pos - (two - 1)), false);
  if (limit < 3) return best;

  std::uint32_t next = head_[Hash3(data + pos)];
  for (unsigned steps = 0; next != 0 && steps < level_.maxChain; ++steps) {
    const std::size_t cand = next - 1;
    const std::size_t d = pos - cand;
    // Links lead to ever older positions, so the first one out of reach ends the search. This test
    // comes before chain_ is read, because the slot of such a position may already belong to a
    // newer one.
    if (d > kMaxDistance || d == 0) break;
    next = chain_[cand & kWindowMask];
    if (best.length >= limit) break;
    // A candidate can beat the current length only if it also agrees at that offset, so one byte
    // comparison rejects most of the useless ones. The check above keeps the offset below `limit`.
    if (data[cand + best.length] != data[pos + best.length]) continue;
    const auto dist = static_cast<std::uint32_t>(d);
    const std::uint32_t len = std::min(MatchLength(data + pos, data + cand, limit), kMaxLongLength + LongBonus(dist));
    if (LongKindFits(len, dist)) consider(len, dist, false);
    if (best.length >= level_.niceLength) break;
  }
  return best;
}

void LzParser::Parse(const std::uint8_t* data, std::size_t start, std::size_t end, MatchHistory& history,
                     std::vector<LzToken>& out) {
  std::size_t pos = start;
  Candidate pending;
  bool havePending = false;
  while (pos < end) {
    // A match found while looking ahead is reused instead of searched again. It is still valid,
    // since the literal emitted in between does not change `history`.
    const Candidate here = havePending ? pending : Best(data, pos, end, history);
    havePending = false;
    if (here.length == 0) {
      out.push_back({0, data[pos]});
      InsertAt(data, pos, end);
      ++pos;
      continue;
    }
    if (level_.lazy && here.length < level_.niceLength && pos + 1 < end) {
      // The current position is entered before looking ahead, so that the next one can match it at
      // distance 1, as in a run of equal bytes. If the match is kept, the loop below therefore
      // starts at pos + 1.
      InsertAt(data, pos, end);
      const Candidate next = Best(data, pos + 1, end, history);
      if (next.score > here.score) {
        out.push_back({0, data[pos]});
        ++pos;
        pending = next;
        havePending = true;
        continue;
      }
      for (std::size_t p = pos + 1; p < pos + here.length; ++p) InsertAt(data, p, end);
    } else {
      for (std::size_t p = pos; p < pos + here.length; ++p) InsertAt(data, p, end);
    }
    out.push_back({here.length, here.distance});
    // The next search tries distances from this history, so it must advance with each match
    // emitted.
    history.Push(here.length, here.distance);
    pos += here.length;
  }
}

}  // namespace rar
