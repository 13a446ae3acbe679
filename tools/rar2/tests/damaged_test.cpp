// Packed archives with single bit flips and cut short: the reader never
// crashes and never hands back wrong bytes as a success.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "archive/RarReader.h"
#include "tools/rar2/ArchiveWriter.h"
#include "tools/rar2/tests/TestData.h"

namespace {

using rartest::Bytes;

// With `intact` false an entry may fail to extract, but a reported success must still give the
// exact bytes. A failure must leave the pointer null and the size zero.
void Check(const Bytes& archive, const std::vector<rar::ArchiveInput>& inputs, bool intact) {
  const std::string path = ::testing::TempDir() + "rar2-damaged-" + std::to_string(getpid()) + ".rar";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(archive.data()),
                                              static_cast<std::streamsize>(archive.size()));
  CRarReader reader;
  reader.SetMemoryFunctions(std::malloc, std::free);
  // The count is ignored, since a damaged archive may list fewer entries; each input is requested
  // by name regardless.
  reader.ListDirectory(path.c_str());
  for (const rar::ArchiveInput& in : inputs) {
    BYTE* data = nullptr;
    DWORD size = 0;
    const bool ok = reader.ExtractFile(data, size, in.name.c_str(), path.c_str(), nullptr);
    if (ok) {
      EXPECT_EQ(Bytes(data, data + size), in.data) << in.name;
      // The reader was given malloc, so free is the matching release.
      std::free(data);
    } else {
      EXPECT_FALSE(intact) << in.name;
      EXPECT_EQ(data, nullptr);
      EXPECT_EQ(size, 0u);
    }
  }
  std::remove(path.c_str());
}

// Checks the undamaged archive first, so that later failures can be put down to the damage.
TEST(DamagedPacked, BitFlipsAndTruncationsFailCleanly) {
  for (const bool solid : {false, true}) {
    SCOPED_TRACE(solid ? "solid" : "not solid");
    const std::vector<rar::ArchiveInput> inputs = {
        {"a.txt", rartest::Text(3000), 0, 0x20},
        {"b.pcm", rartest::Pcm(600), 0, 0x20},
        {"c.txt", rartest::Text(1500, 4), 0, 0x20},
    };
    const Bytes archive = rar::BuildArchive(inputs, {3, solid});
    Check(archive, inputs, true);
    // The step of 61 is odd, so successive flips go through all eight bit positions: bit 61 is bit
    // 5 of byte 7, bit 122 is bit 2 of byte 15.
    for (std::size_t bit = 0; bit < archive.size() * 8; bit += 61) {
      Bytes flipped = archive;
      flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
      Check(flipped, inputs, false);
    }
    // Starts at length 0, so an empty file is tried too.
    for (std::size_t length = 0; length < archive.size(); length += 37)
      Check(Bytes(archive.begin(), archive.begin() + static_cast<long>(length)), inputs, false);
  }
}

}  // namespace
