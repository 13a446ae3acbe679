// The real archives written by the RAR program itself, read where they lie
// beside the checkout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/Crc32.h"
#include "archive/RarLoader.h"

namespace {

// The build must define ZEK_SHARED_DIR as a string.
const std::filesystem::path kFixtures = std::filesystem::path(ZEK_SHARED_DIR) / "fixtures" / "rar2";

// Binary mode keeps line ends from being translated on Windows. A file that cannot be opened gives
// an empty vector rather than an error, so a missing file shows up as a mismatch in the caller.
std::vector<BYTE> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Fixtures : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the test body from running, so a checkout without the archives
  // reports these tests as skipped, not failed.
  void SetUp() override {
    if (!std::filesystem::is_directory(kFixtures)) GTEST_SKIP() << "no fixture folder at " << kFixtures;
  }
  std::string Archive(const char* name) const { return (kFixtures / name).string(); }
};

struct Entry {
  const char* archive;
  const char* name;
  const char* expected;  // file under expected/
};
// The first seven entries share one expected file: the same content packed in different ways must
// unpack to the same bytes.
const Entry kEntries[] = {
    {"rar20-methods-m0-m5-mm-7files.rar", "p0.bin", "etalon-16384.bin"},
    {"rar20-methods-m0-m5-mm-7files.rar", "p1.bin", "etalon-16384.bin"},
    {"rar20-methods-m0-m5-mm-7files.rar", "p2.bin", "etalon-16384.bin"},
    {"rar20-methods-m0-m5-mm-7files.rar", "p3.bin", "etalon-16384.bin"},
    {"rar20-methods-m0-m5-mm-7files.rar", "p4.bin", "etalon-16384.bin"},
    {"rar20-methods-m0-m5-mm-7files.rar", "p5.bin", "etalon-16384.bin"},
    {"rar20-methods-m0-m5-mm-7files.rar", "pMM.bin", "etalon-16384.bin"},
    {"rar20-audio-wav-m5.rar", "BoatModernEnglish.wav", "BoatModernEnglish.wav"},
    {"rar20-audio-wav-m5.rar", "LICENSE.txt", "BoatModernEnglish-LICENSE.txt"},
    {"rar2-unix-owner-recovery-m3.rar", "file.txt", "rar2-unix-owner-file.txt"},
};

TEST_F(Fixtures, EveryEntryExtractsToTheExpectedBytes) {
  for (const Entry& e : kEntries) {
    SCOPED_TRACE(std::string(e.archive) + " " + e.name);
    // A new loader for each entry, so no state carries over from the entry before.
    CRarLoader loader;
    ASSERT_TRUE(loader.OpenArchive(Archive(e.archive), CRarLoader::kModeProcessHeap));
    BYTE* data = nullptr;
    DWORD size = 0;
    ASSERT_TRUE(loader.LoadFile(e.name, data, size));
    const std::vector<BYTE> expected = ReadWholeFile(kFixtures / "expected" / e.expected);
    EXPECT_EQ(std::vector<BYTE>(data, data + size), expected);
    // kModeProcessHeap buffers come from the process heap and are the caller's to release there.
    HeapFree(GetProcessHeap(), 0, data);
  }
}

TEST_F(Fixtures, DirectoriesListEveryEntryInOrder) {
  struct Listing {
    const char* archive;
    std::vector<std::string> names;
  };
  const Listing listings[] = {
      {"rar20-methods-m0-m5-mm-7files.rar", {"p0.bin", "p1.bin", "p2.bin", "p3.bin", "p4.bin", "p5.bin", "pMM.bin"}},
      {"rar20-audio-wav-m5.rar", {"BoatModernEnglish.wav", "LICENSE.txt"}},
      {"rar206-encrypted-m3.rar", {"SECRET.TXT"}},
      // The 0x77 sub-block after file.txt ends the walk.
      {"rar2-unix-owner-recovery-m3.rar", {"file.txt"}},
  };
  // Only the directory is read here, which is why the encrypted archive can be listed without a
  // password.
  for (const Listing& l : listings) {
    SCOPED_TRACE(l.archive);
    CRarReader reader;
    EXPECT_EQ(reader.ListDirectory(Archive(l.archive).c_str()), static_cast<int>(l.names.size()));
    std::vector<std::string> names;
    for (const RarDirEntry& d : reader.Directory()) names.push_back(d.name);
    EXPECT_EQ(names, l.names);
  }
}

TEST_F(Fixtures, MethodsAndSizesAreListedAsStored) {
  CRarReader reader;
  // ASSERT rather than EXPECT, because the loop below indexes seven entries and must not run on a
  // shorter directory.
  ASSERT_EQ(reader.ListDirectory(Archive("rar20-methods-m0-m5-mm-7files.rar").c_str()), 7);
  for (std::size_t i = 0; i < 7; ++i) {
    const RarDirEntry& d = reader.Directory()[i];
    // p0 to p5 carry methods 0x30 to 0x35 in order, for example p3 has 0x30 + 3 = 0x33. The
    // seventh entry, pMM, has 0x33 as well.
    EXPECT_EQ(d.method, i < 6 ? 0x30 + i : 0x33);
    EXPECT_EQ(d.unpackVersion, 20);
    EXPECT_EQ(d.unpackedSize, 16384u);
    EXPECT_EQ(d.fileCrc, 0x10751ABAu);
  }
}

// The rule the archive tool follows: HEAD_CRC is the low 16 bits of the
// CRC-32 from HEAD_TYPE on, over the main header's 13 bytes and over a file
// header up to the end of its name.
TEST_F(Fixtures, HeaderCrcsCoverTheHeaderFromItsTypeOn) {
  for (const char* name : {"rar20-methods-m0-m5-mm-7files.rar", "rar20-audio-wav-m5.rar", "rar206-encrypted-m3.rar",
                           "rar2-unix-owner-recovery-m3.rar"}) {
    SCOPED_TRACE(name);
    const std::vector<BYTE> a = ReadWholeFile(kFixtures / name);
    // The main header follows the 7-byte marker. Its first two bytes hold the CRC, low byte first,
    // and are not covered by it, which leaves 13 - 2 = 11 bytes.
    const BYTE* main = a.data() + 7;
    EXPECT_EQ(main[0] | main[1] << 8, rar::Crc32(main + 2, 11) & 0xFFFF);
    const BYTE* file = main + 13;
    // The name length is a 16-bit value at offset 26, and the name starts after 32 fixed bytes.
    // Without the two CRC bytes that makes 30 + nameSize: for the 8 letters of "file.txt", 38
    // bytes.
    const unsigned nameSize = file[26] | file[27] << 8;
    EXPECT_EQ(file[0] | file[1] << 8, rar::Crc32(file + 2, 30 + nameSize) & 0xFFFF);
  }
}

TEST_F(Fixtures, EncryptedEntryFailsCleanlyWithAndWithoutPassword) {
  CRarReader reader;
  reader.SetMemoryFunctions(std::malloc, std::free);
  // The cast gives the null pointer the type of the two strings; the list needs one common element
  // type. The same reader takes all three attempts in turn.
  for (const char* password : {static_cast<const char*>(nullptr), "", "secret"}) {
    // Junk values that the failing call has to replace with null and 0.
    BYTE* data = reinterpret_cast<BYTE*>(1);
    DWORD size = 7;
    EXPECT_FALSE(reader.ExtractFile(data, size, "SECRET.TXT", Archive("rar206-encrypted-m3.rar").c_str(), password));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
  }
}

}  // namespace
