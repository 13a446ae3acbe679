// CRarLoader: the two lookups, memory modes, ownership of loaded buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "archive/RarLoader.h"
#include "archive/tests/ArchiveBytes.h"

namespace {

using rartest::Stored;
using Bytes = std::vector<std::uint8_t>;

Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

// The outcome of one load, with the bytes copied out so that no heap buffer outlives Load.
// nullOnFailure stays false after a success, so it means something only when ok is false.
struct Loaded {
  bool ok;
  Bytes bytes;
  bool nullOnFailure;
};

// Releases the buffer with HeapFree, so it fits only loaders opened with kModeProcessHeap, or ones
// whose loads fail. Tests that use kModeCRuntime call LoadFile themselves.
Loaded Load(CRarLoader& loader, const std::string& name) {
  BYTE* data = reinterpret_cast<BYTE*>(&loader);  // must be overwritten
  DWORD size = 12345;
  Loaded l{loader.LoadFile(name, data, size), {}, false};
  if (l.ok) {
    EXPECT_NE(data, nullptr);
    l.bytes.assign(data, data + size);
    HeapFree(GetProcessHeap(), 0, data);
  } else {
    l.nullOnFailure = data == nullptr && size == 0;
  }
  return l;
}

// The archive holds two names that differ only in case and one entry without data. file_ is
// declared before loader_, so it is built first and destroyed last; the file has to be there for
// every load, not just for opening.
class Loader : public ::testing::Test {
 protected:
  Loader()
      : file_(rartest::ArchiveBytes({Stored("gfx\\imgmask.tga", Text("mask")), Stored("Dup.txt", Text("first")),
                                     Stored("dup.TXT", Text("second")), Stored("empty", {})})) {
    // EXPECT, because googletest's ASSERT macros cannot be used in a constructor.
    EXPECT_TRUE(loader_.OpenArchive(file_.path(), CRarLoader::kModeProcessHeap));
  }
  rartest::TempFile file_;
  CRarLoader loader_;
};

TEST_F(Loader, LoadFileFoldsCaseAndTreatsSeparatorsAndUnderscoreAlike) {
  for (const char* name : {"gfx\\imgmask.tga", "gfx/imgMask.tga", "GFX_IMGMASK.TGA", "gfx_imgmask.tga"}) {
    SCOPED_TRACE(name);
    const Loaded l = Load(loader_, name);
    EXPECT_TRUE(l.ok);
    EXPECT_EQ(l.bytes, Text("mask"));
  }
  // The whole name must match: a missing last letter or a trailing blank is enough to fail.
  EXPECT_FALSE(Load(loader_, "gfx\\imgmask.tg").ok);
  EXPECT_FALSE(Load(loader_, "gfx\\imgmask.tga ").ok);
}

// Stricter than LoadFile: "gfx/imgmask.tga" loads but does not exist by this lookup, because the
// separator must be the stored one.
TEST_F(Loader, FileExistsFoldsCaseOnly) {
  EXPECT_TRUE(loader_.FileExists("GFX\\IMGMASK.tga"));
  EXPECT_FALSE(loader_.FileExists("gfx/imgmask.tga"));
  EXPECT_FALSE(loader_.FileExists("gfx_imgmask.tga"));
  EXPECT_FALSE(loader_.FileExists("gfx\\imgmask"));
  EXPECT_TRUE(loader_.FileExists("EMPTY"));
}

// "Dup.txt" and "dup.TXT" are equal once case is folded, so archive order decides and the second
// entry cannot be reached by name.
TEST_F(Loader, NamesDifferingInCaseFindTheFirstEntry) {
  EXPECT_EQ(Load(loader_, "dup.txt").bytes, Text("first"));
  EXPECT_EQ(Load(loader_, "DUP.txt").bytes, Text("first"));
  EXPECT_TRUE(loader_.FileExists("dup.txt"));
}

// Load also checks that the pointer is not null, so an empty entry differs from a failure and its
// buffer still has to be released.
TEST_F(Loader, EmptyEntryLoadsAsAZeroLengthBufferThatIsReleased) {
  const Loaded l = Load(loader_, "empty");
  EXPECT_TRUE(l.ok);
  EXPECT_TRUE(l.bytes.empty());
}

TEST_F(Loader, NamesLongerThan259BytesFail) {
  const Loaded l = Load(loader_, std::string(260, 'a'));
  EXPECT_FALSE(l.ok);
  EXPECT_TRUE(l.nullOnFailure);
}

// A failed open leaves the loader usable: later calls answer false and clear their outputs.
TEST(LoaderArchive, MissingArchiveAnswersFalseEverywhere) {
  CRarLoader loader;
  EXPECT_FALSE(loader.OpenArchive("/nonexistent/zek_as.dat", CRarLoader::kModeProcessHeap));
  EXPECT_FALSE(loader.FileExists("gfx\\loading.jpg"));
  const Loaded l = Load(loader, "gfx\\loading.jpg");
  EXPECT_FALSE(l.ok);
  EXPECT_TRUE(l.nullOnFailure);
}

TEST(LoaderArchive, DamagedEntryFailsAndTheNextLoadStillWorks) {
  rartest::TestEntry bad = Stored("bad", Text("payload"));
  // Flips one bit of the checksum only, so the entry is still listed and its data is read before
  // the mismatch shows.
  bad.crc ^= 1;
  const rartest::TempFile file(rartest::ArchiveBytes({bad, Stored("good", Text("fine"))}));
  CRarLoader loader;
  ASSERT_TRUE(loader.OpenArchive(file.path(), CRarLoader::kModeProcessHeap));
  const Loaded l = Load(loader, "bad");
  EXPECT_FALSE(l.ok);
  EXPECT_TRUE(l.nullOnFailure);
  EXPECT_EQ(Load(loader, "good").bytes, Text("fine"));
}

TEST(LoaderArchive, EveryLoadReadsTheArchiveAnew) {
  rartest::TempFile file(rartest::ArchiveBytes({Stored("a", Text("old"))}));
  CRarLoader loader;
  ASSERT_TRUE(loader.OpenArchive(file.path(), CRarLoader::kModeProcessHeap));
  EXPECT_EQ(Load(loader, "a").bytes, Text("old"));
  const rartest::TempFile replacement(rartest::ArchiveBytes({Stored("a", Text("new"))}));
  // Overwrites the archive under the same path while the loader stays open. A loader that kept the
  // contents from OpenArchive would still return "old".
  std::filesystem::copy_file(replacement.path(), file.path(), std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(Load(loader, "a").bytes, Text("new"));
  EXPECT_TRUE(loader.FileExists("a"));  // the directory stays as opened
}

TEST(LoaderArchive, MemoryModes) {
  const rartest::TempFile file(rartest::ArchiveBytes({Stored("a", Text("abc"))}));
  CRarLoader crt;
  ASSERT_TRUE(crt.OpenArchive(file.path(), CRarLoader::kModeCRuntime));
  BYTE* data = nullptr;
  DWORD size = 0;
  ASSERT_TRUE(crt.LoadFile("a", data, size));
  EXPECT_EQ(Bytes(data, data + size), Text("abc"));
  // In this mode the buffer comes from the C runtime, so free releases it, not HeapFree.
  std::free(data);

  CRarLoader unknown;
  EXPECT_FALSE(unknown.OpenArchive(file.path(), 2));
  // data still holds the pointer freed above, so the null check below shows that LoadFile
  // overwrites it even when the loader never opened.
  EXPECT_FALSE(unknown.LoadFile("a", data, size));
  EXPECT_EQ(data, nullptr);
}

TEST(LoaderArchive, SlotOrderIsLoadFileThenFileExists) {
  // Part libraries call by slot: the vtable's first entry must load, the second must look up.
  const rartest::TempFile file(rartest::ArchiveBytes({Stored("a", Text("abc"))}));
  CRarLoader loader;
  ASSERT_TRUE(loader.OpenArchive(file.path(), CRarLoader::kModeProcessHeap));
  CFileLoader& base = loader;
  using LoadFn = bool (*)(CFileLoader*, const std::string&, BYTE*&, DWORD&);
  using ExistsFn = bool (*)(CFileLoader*, const std::string&);
  // Relies on the vtable pointer being the first thing in the object and on the object being
  // passed like a plain first argument. A virtual function declared ahead of these two, a
  // destructor included, would shift the slots.
  void** vtable = *reinterpret_cast<void***>(&base);
  BYTE* data = nullptr;
  DWORD size = 0;
  ASSERT_TRUE(reinterpret_cast<LoadFn>(vtable[0])(&base, "a", data, size));
  EXPECT_EQ(size, 3u);
  HeapFree(GetProcessHeap(), 0, data);
  EXPECT_TRUE(reinterpret_cast<ExistsFn>(vtable[1])(&base, "a"));
}

// Keeps the largest request seen and is never reset, so another test using RecordingAlloc would
// add to the same maximum.
std::size_t g_largestRequest = 0;
void* RecordingAlloc(std::size_t bytes) {
  g_largestRequest = std::max(g_largestRequest, bytes);
  return std::malloc(bytes);
}

TEST(LoaderArchive, AnEntryClaimingMoreThanTheCapIsRefusedByNameBeforeAnyAllocation) {
  // 80 KB of packed bits could code 170 MB of matches, so only the cap stops it.
  rartest::TestEntry huge{"gfx\\huge.tga", Bytes(80 << 10, 0), CRarReader::kMaxEntrySize + 1, 0, 0x33};
  const rartest::TempFile file(rartest::ArchiveBytes({huge}));

  CRarReader reader;
  reader.SetMemoryFunctions(RecordingAlloc, std::free);
  BYTE* data = nullptr;
  DWORD size = 0;
  EXPECT_FALSE(reader.ExtractFile(data, size, "gfx\\huge.tga", file.path().c_str(), nullptr));
  // Allows for the decompressor's window but not for the output buffer, which would be 134217729
  // bytes, one above the cap of 128 MB.
  EXPECT_LE(g_largestRequest, std::size_t{rar::kWindowSize});

  CRarLoader loader;
  ASSERT_TRUE(loader.OpenArchive(file.path(), CRarLoader::kModeCRuntime));
  ::testing::internal::CaptureStderr();
  // The request differs from the stored name in case and separator, while the message must show
  // the name as stored in the archive. Capture has to start before this call to catch it.
  EXPECT_FALSE(loader.LoadFile("GFX/HUGE.TGA", data, size));
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find(file.path() + ": gfx\\huge.tga unpacks to 134217729 bytes"), std::string::npos) << message;
  EXPECT_EQ(data, nullptr);
}

}  // namespace
