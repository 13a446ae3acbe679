// Archives written by the packer, read back by the system's reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include "archive/Crc32.h"
#include "archive/RarFormat.h"
#include "archive/RarReader.h"
#include "tools/rar2/ArchiveWriter.h"
#include "tools/rar2/tests/TestData.h"

namespace {

using rartest::Bytes;

// The path depends on the process id alone, so two objects alive at once would share one file.
// Each test keeps a single one and lets it go before building the next.
class ArchiveFile {
 public:
  explicit ArchiveFile(const Bytes& bytes)
      : path_(::testing::TempDir() + "rar2-roundtrip-" + std::to_string(getpid()) + ".rar") {
    // The stream is a temporary: it closes at the end of this statement, so the bytes are on disk
    // before a reader opens the path.
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
  }
  ~ArchiveFile() { std::remove(path_.c_str()); }
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
};

// A new reader for each call, so nothing decoded for one entry helps the next. On failure `out`
// keeps its old contents; an empty entry gives size 0 and an empty `out`.
bool Extract(const char* archive, const std::string& name, Bytes& out) {
  CRarReader reader;
  // The reader allocates the result with this pair, which is why the buffer can be released with
  // std::free below.
  reader.SetMemoryFunctions(std::malloc, std::free);
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!reader.ExtractFile(data, size, name.c_str(), archive, nullptr)) return false;
  out.assign(data, data + size);
  std::free(data);
  return true;
}

// kAny leaves the packer's choice unchecked; the other two are compared with whether the report
// shows audio channels.
enum class Mode { kAny, kLz, kAudio };  // what the packer should pick
struct Sample {
  const char* name;
  Bytes data;
  int level;
  Mode mode;
};

// Built once, on first use. The order matters: the multi-entry test expects random.bin at index 2.
const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = {
      {"text.txt", rartest::Text(200000), 5, Mode::kLz},
      {"picture.bmp", rartest::Picture(256, 128), 3, Mode::kAny},
      {"random.bin", rartest::Random(70000), 3, Mode::kAny},
      {"music.pcm", rartest::Pcm(40000), 5, Mode::kAudio},
      {"zeros.bin", Bytes(600000, 0), 2, Mode::kLz},
      {"empty", {}, 3, Mode::kAny},
      {"one", {0x42}, 3, Mode::kAny},
      {"large.txt", rartest::Text(3 << 20, 9), 1, Mode::kLz},
  };
  return samples;
}

// Without the large sample only the last one drops out, so the indexes of the others still match
// Samples().
std::vector<rar::ArchiveInput> Inputs(bool withLarge) {
  std::vector<rar::ArchiveInput> inputs;
  for (const Sample& s : Samples())
    if (withLarge || s.data.size() < (1u << 20)) inputs.push_back({s.name, s.data, 0x5A8C6400u, 0x20});
  return inputs;
}

TEST(RoundTrip, EachKindOfDataAloneAndTogether) {
  for (const bool solid : {false, true}) {
    for (const Sample& s : Samples()) {
      SCOPED_TRACE(std::string(s.name) + (solid ? " solid" : ""));
      std::vector<rar::PackedEntry> report;
      // The sample is the archive's only entry, packed at its own level, so report[0] describes
      // it.
      const ArchiveFile file(rar::BuildArchive({{s.name, s.data, 0, 0x20}}, {s.level, solid}, &report));
      Bytes out;
      ASSERT_TRUE(Extract(file.path(), s.name, out));
      EXPECT_EQ(out, s.data);
      if (s.mode != Mode::kAny) {
        // music.pcm must report at least one audio channel; the kLz samples must report none.
        EXPECT_EQ(report[0].audioChannels > 0, s.mode == Mode::kAudio);
      }
    }
  }
}

TEST(RoundTrip, EveryEntryOfAMultiEntryArchive) {
  for (const bool solid : {false, true}) {
    SCOPED_TRACE(solid ? "solid" : "not solid");
    const std::vector<rar::ArchiveInput> inputs = Inputs(false);
    std::vector<rar::PackedEntry> report;
    const ArchiveFile file(rar::BuildArchive(inputs, {4, solid}, &report));
    for (const rar::ArchiveInput& in : inputs) {
      SCOPED_TRACE(in.name);
      Bytes out;
      // In the solid archive a later entry depends on the data before it, and the fresh reader has
      // to work through that by itself.
      ASSERT_TRUE(Extract(file.path(), in.name, out));
      EXPECT_EQ(out, in.data);
    }
    // Solid entries after the first continue the state; random data is stored only when not solid.
    EXPECT_EQ(report[2].solid, solid);
    // Compares two truth values: random.bin must be stored in the plain archive and must not be in
    // the solid one.
    EXPECT_EQ(report[2].method == rar::kMethodStored, !solid);
  }
}

TEST(RoundTrip, LevelZeroStoresEverything) {
  const std::vector<rar::ArchiveInput> inputs = Inputs(false);
  std::vector<rar::PackedEntry> report;
  // Solid is requested as well, to show that level 0 still stores each entry.
  const ArchiveFile file(rar::BuildArchive(inputs, {0, true}, &report));
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    EXPECT_EQ(report[i].method, rar::kMethodStored);
    Bytes out;
    ASSERT_TRUE(Extract(file.path(), inputs[i].name, out));
    EXPECT_EQ(out, inputs[i].data);
  }
}

// HEAD_CRC: the low 16 bits of the CRC-32 from HEAD_TYPE on, over the main
// header's 13 bytes and over a file header up to the end of its name.
TEST(ArchiveFormat, HeadersCarryTheArchiverFields) {
  const Bytes a = rar::BuildArchive({{"dir\\f.txt", rartest::Text(5000), 0x5A8C6400u, 0x20}}, {3, true});
  ASSERT_TRUE(std::equal(rar::kMarker.begin(), rar::kMarker.end(), a.begin()));
  // The marker takes 7 bytes, so the main header starts at offset 7 and the file header at 7 + 13
  // = 20.
  const std::uint8_t* main = a.data() + 7;
  // 11 bytes are summed: the header's 13 less the 2 of the checksum field itself.
  EXPECT_EQ(rar::Get16(main), rar::Crc32(main + 2, 11) & 0xFFFF);
  EXPECT_EQ(main[2], rar::kTypeMain);
  EXPECT_EQ(rar::Get16(main + 3), rar::kMainSolid);
  EXPECT_EQ(rar::Get16(main + 5), 13);
  const std::uint8_t* file = main + 13;
  const std::uint16_t headSize = rar::Get16(file + 5);
  // 32 fixed bytes plus the 9 characters of dir\f.txt make 41, of which the checksum below covers
  // 39.
  EXPECT_EQ(headSize, 32 + 9);
  EXPECT_EQ(rar::Get16(file), rar::Crc32(file + 2, headSize - 2) & 0xFFFF);
  EXPECT_EQ(file[2], rar::kTypeFile);
  EXPECT_EQ(rar::Get16(file + 3), 0x8080);  // data follows; 1 MB dictionary; first entry not solid
  EXPECT_EQ(file[rar::file_field::kHostOs], 2);
  EXPECT_EQ(rar::Get32(file + rar::file_field::kFileTime), 0x5A8C6400u);
  EXPECT_EQ(file[rar::file_field::kUnpVer], 20);
  // 0x30 plus the level, 3 here.
  EXPECT_EQ(file[rar::file_field::kMethod], 0x33);
  EXPECT_EQ(rar::Get32(file + rar::file_field::kAttr), 0x20u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file + 32), 9), "dir\\f.txt");
  // Whatever follows the file header must be packed data to the last byte, so this also fails if
  // the writer appends anything after it.
  EXPECT_EQ(rar::Get32(file + rar::file_field::kPackSize), a.size() - 7 - 13 - headSize);
}

TEST(ArchiveFormat, DosTimes) {
  // Fixes the zone so that the expected values do not depend on the machine; it stays set for the
  // rest of the process.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(rar::DosTime(315532800), 0x00210000u);  // 1980-01-01 00:00:00
  // 2023-11-14 22:13:20: the year counts from 1980 (43) and the seconds are halved (20 becomes
  // 10).
  EXPECT_EQ(rar::DosTime(1700000000), (43u << 25) | (11u << 21) | (14u << 16) | (22u << 11) | (13u << 5) | 10u);
}

// Within 5% of zlib's best on text, and smaller above 64 KiB.
TEST(Compression, ComparesWithDeflateAtItsBest) {
  for (const Sample& s : Samples()) {
    // Leaves out "empty" and "one", where headers would outweigh the data, and large.txt.
    if (s.data.size() < 1000 || s.data.size() > (1u << 20)) continue;
    SCOPED_TRACE(s.name);
    // Goes in as the buffer's capacity and comes back from compress2 as the compressed size.
    uLongf deflated = compressBound(static_cast<uLong>(s.data.size()));
    Bytes z(deflated);
    ASSERT_EQ(compress2(z.data(), &deflated, s.data.data(), static_cast<uLong>(s.data.size()), 9), Z_OK);
    std::vector<rar::PackedEntry> report;
    rar::BuildArchive({{s.name, s.data, 0, 0x20}}, {5, false}, &report);
    const double ratio = static_cast<double>(report[0].packedSize) / static_cast<double>(deflated);
    RecordProperty(s.name, std::to_string(ratio));
    if (std::string(s.name).find("random") != std::string::npos) continue;  // stored either way
    // text.txt, at 200000 bytes, must beat deflate outright; a sample of 65536 bytes or fewer may
    // be up to 5% larger.
    EXPECT_LT(ratio, s.data.size() > 65536 ? 1.0 : 1.05);
  }
}

}  // namespace
