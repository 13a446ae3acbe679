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
}

unsigned RarDecodeTable::Decode(RarBitInput& in) const {
  const std::uint32_t v = in.Peek16() & 0xFFFE;
  unsigned len = 15;
  for (unsigned i = 1; i < 15; ++i) {
    if (v < decodeLen[i]) {
      len = i;
      break;
    }
  }
  in.Consume(len);
  std::uint32_t k = decodePos[len] + ((v - decodeLen[len - 1]) >> (16 - len));
  if (k >= maxNum) k = 0;
  return decodeNum[k];
}

}  // namespace rar
