/*
 * Checks the CRC-32 code against four known checksums, then checks that a running value carried
 * over two pieces equals the result of one pass.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "archive/Crc32.h"

namespace {

TEST(Crc32, KnownChecksums) {
  const struct {
    std::string bytes;
    std::uint32_t crc;
  } cases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
  };
  for (const auto& c : cases) EXPECT_EQ(rar::Crc32(c.bytes.data(), c.bytes.size()), c.crc) << c.bytes;
}

TEST(Crc32, RunningValueCarriesAcrossPieces) {
  const std::string text = "The quick brown fox jumps over the lazy dog";
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    // The running form starts from all ones and leaves the final inversion to the caller, hence
    // ~value below. Cuts at 0 and 43 leave one piece empty.
    std::uint32_t value = rar::Crc32Update(0xFFFFFFFFu, text.data(), cut);
    value = rar::Crc32Update(value, text.data() + cut, text.size() - cut);
    EXPECT_EQ(~value, 0x414FA339u) << "cut at " << cut;
  }
}

}  // namespace
