#include "archive/RarDecodeTable.h"

#include <algorithm>

namespace rar {

void RarDecodeTable::Build(const std::uint8_t* lengths, unsigned count) {
  std::array<std::uint32_t, 16> lengthCount{};
  for (unsigned s = 0; s < count; ++s) ++lengthCount[lengths[s] & 15];
  lengthCount[0] = 0;

  decodeLen[0] = 0;
  decodePos[0] = 0;
  std::uint64_t n = 0;
  for (unsigned i = 1; i < 16; ++i) {
    n = 2 * (n + lengthCount[i]);
    decodeLen[i] = static_cast<std::uint32_t>(std::min<std::uint64_t>(n << (15 - i), 0xFFFF));
    decodePos[i] = decodePos[i - 1] + lengthCount[i - 1];
  }

  decodeNum.fill(0);
  std::array<std::uint32_t, 16> next = decodePos;
  for (unsigned s = 0; s < count; ++s) {
    const unsigned len = lengths[s] & 15;
    if (len != 0) decodeNum[next[len]++] = s;
  }
  maxNum = count;

  // The lengths that Locate finds grow with the bits, so one pass over the
  // prefixes and the limits fills the lookup.
  unsigned length = 1;
  for (std::uint32_t prefix = 0; prefix < quick.size(); ++prefix) {
    const std::uint32_t v = prefix << (16 - kQuickBits);
    while (length < 15 && v >= decodeLen[length]) ++length;
    if (length > kQuickBits) {
      quick[prefix] = {0, 0};
      continue;
    }
    std::uint32_t index = decodePos[length] + ((v - decodeLen[length - 1]) >> (16 - length));
    if (index >= maxNum) index = 0;
    quick[prefix] = {static_cast<std::uint16_t>(decodeNum[index]), static_cast<std::uint8_t>(length)};
  }
}

void RarDecodeTable::Locate(std::uint32_t v, unsigned& length, std::uint32_t& index) const {
  length = 15;
  for (unsigned i = 1; i < 15; ++i) {
    if (v < decodeLen[i]) {
      length = i;
      break;
    }
  }
  index = decodePos[length] + ((v - decodeLen[length - 1]) >> (16 - length));
  if (index >= maxNum) index = 0;
}

RarDecodeTable::QuickEntry RarDecodeTable::DecodeLong(std::uint32_t v) const {
  unsigned length = 0;
  std::uint32_t index = 0;
  Locate(v, length, index);
  return {static_cast<std::uint16_t>(decodeNum[index]), static_cast<std::uint8_t>(length)};
}

}  // namespace rar
