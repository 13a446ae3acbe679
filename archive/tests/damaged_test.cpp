// Damaged and unusual containers: the reader lists what lies before the
// damage, fails extractions cleanly and never reads outside its buffers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "archive/RarReader.h"
#include "archive/tests/ArchiveBytes.h"

namespace {

using rartest::ArchiveBytes;
using rartest::BlockHeader;
using rartest::Stored;
using Bytes = std::vector<std::uint8_t>;

Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Must stay above kFirstEnd, since objects at namespace scope are initialized in the order of
// their definitions.
const Bytes kOne = ArchiveBytes({Stored("one", Text("first entry"))});
// The two-entry archive in Cases() begins with these same bytes, so this is also the offset where
// its second entry starts. That holds only while ArchiveBytes writes nothing after the last entry.
const std::size_t kFirstEnd = kOne.size();

struct Probe {
  std::string name;
  bool extracts;
};
// The names in listed are in directory order. A probe may name an entry that is not listed; it
// must then fail.
struct Case {
  const char* what;
  Bytes archive;
  std::vector<std::string> listed;
  std::vector<Probe> probes;
};

// Takes the entry by value, so the change is made to a copy, after Stored has filled in consistent
// fields.
rartest::TestEntry With(rartest::TestEntry e, const std::function<void(rartest::TestEntry&)>& change) {
  change(e);
  return e;
}

// Several cases splice a block between the first and second entry: if "two" is still listed, the
// walk went past the block. For the block that does not advance, 11 header bytes plus 0xFFFFFFF5
// data bytes make 2^32, which is 0 in 32 bits, so the next block would be the same one again.
std::vector<Case> Cases() {
  const Bytes two = ArchiveBytes({Stored("one", Text("first entry")), Stored("two", Text("second"))});
  const Bytes secondEntry(two.begin() + static_cast<long>(kFirstEnd), two.end());
  // 7 marker bytes plus the 13 bytes of the main header.
  const Bytes markerOnly(kOne.begin(), kOne.begin() + 20);
  Bytes oldMarker = two;
  // Overwrites the 7 marker bytes in place, without the string's final zero, so the blocks behind
  // them keep their offsets.
  std::memcpy(oldMarker.data(), "TavroK!", 7);
  Bytes longName = ArchiveBytes({Stored(std::string(300, 'n'), Text("data"))});
  Bytes damagedCrc = two;
  // Stored data ends the entry, so this turns the 't' of "try" into 'T' and leaves the header as
  // it was.
  damagedCrc[kFirstEnd - 3] ^= 0x20;  // a byte of the first entry's data
  return {
      {"marker and main header only", markerOnly, {}, {{"one", false}}},
      {"shorter than the marker", Bytes{0x52, 0x61, 0x72}, {}, {{"one", false}}},
      {"main header cut short", Bytes(kOne.begin(), kOne.begin() + 12), {}, {{"one", false}}},
      {"not an archive", Text("just some text that is not an archive"), {}, {{"one", false}}},
      {"the old marker", oldMarker, {"one", "two"}, {{"one", true}, {"two", true}}},
      {"a wrong CRC fails that entry only", damagedCrc, {"one", "two"}, {{"one", false}, {"two", true}}},
      {"stored data cut short", Bytes(two.begin(), two.end() - 2), {"one", "two"}, {{"one", true}, {"two", false}}},
      {"a header below 7 bytes ends the walk", Concat(Concat(kOne, BlockHeader(0x7A, 0, 5)), secondEntry),
       {"one"}, {{"one", true}, {"two", false}}},
      {"a sub-block ends the walk", Concat(Concat(kOne, BlockHeader(0x77, 0x8000, 11, 4)), secondEntry),
       {"one"}, {{"one", true}, {"two", false}}},
      {"other blocks are skipped by their size",
       Concat(Concat(kOne, Concat(BlockHeader(0x75, 0x8000, 15, 3), Bytes{1, 2, 3})), secondEntry),
       {"one", "two"}, {{"two", true}}},
      {"a short end block is skipped", Concat(two, BlockHeader(0x7B, 0, 7)), {"one", "two"}, {{"two", true}}},
      {"a block that does not advance ends the walk", Concat(kOne, BlockHeader(0x75, 0x8000, 11, 0xFFFFFFF5u)),
       {"one"}, {{"one", true}}},
      {"a header cut short", Concat(kOne, Bytes(secondEntry.begin(), secondEntry.begin() + 20)), {"one"},
       {{"two", false}}},
      {"a 300-byte name is listed by its first 259 bytes", longName, {std::string(259, 'n')},
       {{std::string(259, 'n'), false}}},
      {"unpack version above 20", ArchiveBytes({With(Stored("v", Text("x")), [](auto& e) { e.unpVer = 29; })}),
       {"v"}, {{"v", false}}},
      {"unpack version below 13", ArchiveBytes({With(Stored("v", Text("x")), [](auto& e) { e.unpVer = 12; })}),
       {"v"}, {{"v", false}}},
      {"a compressed entry that claims 4 GB",
       ArchiveBytes({With(Stored("big", Text("tiny")), [](auto& e) {
         // Marks the 4 stored bytes as compressed data that claims to unpack to 4294967295 bytes.
         e.method = 0x33;
         e.unpSize = 0xFFFFFFFFu;
       })}),
       {"big"}, {{"big", false}}},
      {"garbage as compressed data",
       ArchiveBytes({With(Stored("g", Bytes(300, 0xA5)), [](auto& e) { e.method = 0x35; })}), {"g"}, {{"g", false}}},
      {"in a solid archive a bad version before the entry fails it",
       ArchiveBytes({With(Stored("a", Text("x")), [](auto& e) { e.unpVer = 36; }), Stored("b", Text("y"))}, true),
       {"a", "b"}, {{"b", false}}},
  };
}

TEST(Damaged, ListsWhatPrecedesTheDamageAndFailsCleanly) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const rartest::TempFile file(c.archive);
    // One reader serves all probes of a case, so an extraction that follows a failed one also
    // shows that the failure left nothing behind that disturbs it.
    CRarReader reader;
    reader.SetMemoryFunctions(std::malloc, std::free);
    EXPECT_EQ(reader.ListDirectory(file.path().c_str()), static_cast<int>(c.listed.size()));
    std::vector<std::string> names;
    for (const RarDirEntry& e : reader.Directory()) names.push_back(e.name);
    EXPECT_EQ(names, c.listed);
    for (const Probe& p : c.probes) {
      SCOPED_TRACE(p.name.substr(0, 20));
      // Starts with a non-null pointer and a size of 99, so the null and 0 expected after a
      // failure can only come from ExtractFile.
      BYTE* data = reinterpret_cast<BYTE*>(&reader);
      DWORD size = 99;
      const bool ok = reader.ExtractFile(data, size, p.name.c_str(), file.path().c_str(), nullptr);
      EXPECT_EQ(ok, p.extracts);
      if (ok) {
        // The buffer belongs to the caller and came from the malloc set above, so free must
        // release it.
        std::free(data);
      } else {
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0u);
      }
    }
  }
}

}  // namespace
