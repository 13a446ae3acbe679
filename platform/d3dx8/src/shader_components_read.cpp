#include "shader_components_read.h"

#include "shader_token_format.h"

namespace zek {

using namespace vs_format;

uint32_t ChannelsUsed(uint32_t opcode, int sourceIndex, uint32_t writeMask) {
  constexpr uint32_t x = 1, y = 2, z = 4, w = 8;
  switch (opcode) {
    case kDp3: case kM3x4: case kM3x3: case kM3x2: return x | y | z;
    case kDp4: case kM4x4: case kM4x3: return x | y | z | w;
    case kRcp: case kRsq: case kExp: case kLog: case kExpp: case kLogp: return w;
    case kLit: return x | y | w;
    case kDst: return sourceIndex == 0 ? y | z : y | w;
    default: return writeMask;  // component-wise
  }
}

uint32_t ComponentsRead(uint32_t channels, uint32_t swizzle) {
  uint32_t components = 0;
  for (int channel = 0; channel < 4; ++channel)
    if (channels & (1u << channel)) components |= 1u << (swizzle >> (2 * channel) & 3);
  return components;
}

}  // namespace zek
