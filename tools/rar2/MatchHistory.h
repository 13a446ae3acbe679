// The match history that the RAR 2.0 decoder keeps and the encoder mirrors:
// the last four distances in a ring, and the last length and distance.
// Every match, whatever its kind, enters it.
#pragma once

#include <array>
#include <cstdint>

#include "archive/RarFormat.h"

namespace rar {

struct MatchHistory {
  std::array<std::uint32_t, 4> ring{};
  std::uint32_t counter = 0;
  std::uint32_t lastLength = 0, lastDistance = 0;

  // The j-th most recent distance (0 = the last one), what symbol 257 + j names.
  std::uint32_t Old(unsigned j) const { return ring[(counter - 1 - j) & 3]; }
  void Push(std::uint32_t length, std::uint32_t distance) {
    ring[counter++ & 3] = distance;
    lastLength = length;
    lastDistance = distance;
  }
};

// How much longer than coded a match at `distance` is, for the new-distance
// kind (symbols 270..297) and for the old-distance kind (257..260).
inline std::uint32_t LongBonus(std::uint32_t distance) {
  return (distance >= kDistBonus3) + (distance >= kDistBonus2);
}
inline std::uint32_t OldBonus(std::uint32_t distance) { return LongBonus(distance) + (distance >= kDistBonus1); }

inline constexpr std::uint32_t kMaxLongLength = 255 + 3;  // coded length 255, before the distance bonus
inline constexpr std::uint32_t kMaxShortDistance = 256;
inline constexpr std::uint32_t kMaxDistance = kWindowSize - 1;

// Whether the old-distance kind can code this length at this distance.
inline bool OldKindFits(std::uint32_t length, std::uint32_t distance) {
  const std::uint32_t bonus = OldBonus(distance);
  return length >= 2 + bonus && length <= 257 + bonus;
}
inline bool LongKindFits(std::uint32_t length, std::uint32_t distance) {
  const std::uint32_t bonus = LongBonus(distance);
  return length >= 3 + bonus && length <= kMaxLongLength + bonus;
}

}  // namespace rar
