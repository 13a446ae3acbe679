#include "archive/Crc32.h"

#include <zlib.h>

namespace rar {

// zlib's crc32 complements the value on the way in and out; the running value
// here is the bare register, so both complements are undone.
std::uint32_t Crc32Update(std::uint32_t value, const void* bytes, std::size_t count) {
  if (count == 0) return value;
  return ~static_cast<std::uint32_t>(crc32_z(~value & 0xFFFFFFFFu, static_cast<const Bytef*>(bytes), count));
}

}  // namespace rar
