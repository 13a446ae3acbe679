/*
 * Works out, as four-bit masks, which components of a source register an instruction reads:
 * ChannelsUsed gives the channels an opcode needs and ComponentsRead maps them through the
 * swizzle.
 */
#include "shader_components_read.h"

#include <d3d8.h>

namespace zek {

uint32_t ChannelsUsed(uint32_t opcode, int sourceIndex, uint32_t writeMask) {
  constexpr uint32_t x = 1, y = 2, z = 4, w = 8;
  switch (opcode) {
    case D3DSIO_DP3: case D3DSIO_M3x4: case D3DSIO_M3x3: case D3DSIO_M3x2: return x | y | z;
    case D3DSIO_DP4: case D3DSIO_M4x4: case D3DSIO_M4x3: return x | y | z | w;
    case D3DSIO_RCP: case D3DSIO_RSQ: case D3DSIO_EXP: case D3DSIO_LOG: case D3DSIO_EXPP: case D3DSIO_LOGP: return w;
    case D3DSIO_LIT: return x | y | w;
    case D3DSIO_DST: return sourceIndex == 0 ? y | z : y | w;
    default: return writeMask;  // component-wise
  }
}

// Channels can share a component: x and y (mask 3) through .zzzz (0xAA) give just z, mask 4.
uint32_t ComponentsRead(uint32_t channels, uint32_t swizzle) {
  uint32_t components = 0;
  for (int channel = 0; channel < 4; ++channel)
    if (channels & (1u << channel)) components |= 1u << (swizzle >> (2 * channel) & 3);
  return components;
}

}  // namespace zek
