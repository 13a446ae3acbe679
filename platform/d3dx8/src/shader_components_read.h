// Which components of a source register an instruction reads, so that the
// assembler can refuse reads of temporaries not yet written (their value is
// undefined on real hardware).
#pragma once

#include <cstdint>

namespace zek {

// Channels (bit 0 x .. bit 3 w) of source `sourceIndex` that `opcode` uses,
// given the destination's write mask; for the matrix macros' second source,
// per row.
uint32_t ChannelsUsed(uint32_t opcode, int sourceIndex, uint32_t writeMask);

// The register components those channels read through `swizzle` (two bits
// per channel, x first).
uint32_t ComponentsRead(uint32_t channels, uint32_t swizzle);

}  // namespace zek
