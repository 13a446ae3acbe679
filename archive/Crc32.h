// The reflected CRC-32 of ISO 3309 / IEEE 802.3 (polynomial 0xEDB88320), as the
// archive uses it for file contents and header checks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rar {

// Feeds `count` bytes into a running CRC value. A check starts from
// 0xFFFFFFFF and its result is the complement of the final value.
std::uint32_t Crc32Update(std::uint32_t value, const void* bytes, std::size_t count);

// The finished CRC-32 of one buffer.
inline std::uint32_t Crc32(const void* bytes, std::size_t count) {
  return ~Crc32Update(0xFFFFFFFFu, bytes, count);
}

}  // namespace rar
