#include "archive/Crc32.h"

#include <array>

namespace rar {
namespace {

// Entry i is i shifted right eight times, XOR-ing the polynomial whenever the
// bit shifted out is 1.
constexpr std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kTable = MakeTable();
static_assert(kTable[1] == 0x77073096u && kTable[255] == 0x2D02EF8Du);

}  // namespace

std::uint32_t Crc32Update(std::uint32_t value, const void* bytes, std::size_t count) {
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  for (std::size_t i = 0; i < count; ++i) value = kTable[(value ^ p[i]) & 0xFF] ^ (value >> 8);
  return value;
}

}  // namespace rar
