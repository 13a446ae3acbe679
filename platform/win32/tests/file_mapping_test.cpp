/*
 * Checks named shared memory through the Win32 calls: what views of one name share, how long the
 * mapping lives, which requests are refused, and that a name stays private to its process. The
 * last point takes two tests: one starts this same program again as a child, and the probe test
 * inside that child reports through its exit code whether it found the name.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <windows.h>

extern char** environ;

namespace {

// INVALID_HANDLE_VALUE asks for memory not backed by a file of the caller's.
HANDLE CreateShared(const char* name, DWORD size, DWORD protect = PAGE_READWRITE) {
  return CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, protect, 0, size, name);
}

TEST(FileMapping, ViewsOfOneNameShareZeroedBytes) {
  HANDLE created = CreateShared("ZekTestShared", 40);
  ASSERT_NE(created, nullptr);
  auto* writer = static_cast<unsigned char*>(MapViewOfFile(created, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(writer, nullptr);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(writer[i], 0);
  HANDLE opened = OpenFileMappingA(FILE_MAP_READ, FALSE, "ZekTestShared");
  ASSERT_NE(opened, nullptr);
  auto* reader = static_cast<const unsigned char*>(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 40));
  ASSERT_NE(reader, nullptr);
  // Two views at different addresses, so the text read below proves shared storage and not one
  // pointer handed out twice.
  EXPECT_NE(static_cast<const void*>(reader), writer);
  std::memcpy(writer, "slots", 6);
  EXPECT_STREQ(reinterpret_cast<const char*>(reader), "slots");
  // Creating under a taken name opens the existing mapping.
  HANDLE again = CreateShared("ZekTestShared", 4096);
  auto* third = static_cast<const char*>(MapViewOfFile(again, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(third, nullptr);
  EXPECT_STREQ(third, "slots");
  for (const void* view : {static_cast<const void*>(writer), static_cast<const void*>(reader),
                           static_cast<const void*>(third)})
    EXPECT_TRUE(UnmapViewOfFile(view));
  for (HANDLE h : {created, opened, again}) EXPECT_TRUE(CloseHandle(h));
  // With the last view and handle gone the name must be gone too.
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, "ZekTestShared"), nullptr);
}

TEST(FileMapping, AViewKeepsTheMappingAfterItsHandleIsClosed) {
  HANDLE h = CreateShared("ZekTestKept", 8);
  auto* view = static_cast<int*>(MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  // From here only the view holds the mapping; reopening by name shows that it is still alive.
  EXPECT_TRUE(CloseHandle(h));
  HANDLE reopened = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "ZekTestKept");
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(CloseHandle(reopened));
  // Writes the last four of the eight bytes, after both handles are closed.
  view[1] = 7;
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_FALSE(UnmapViewOfFile(view));
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "ZekTestKept"), nullptr);
}

TEST(FileMapping, RefusesWhatItCannotOffer) {
  EXPECT_EQ(CreateShared("ZekTestEmpty", 0), nullptr);
  EXPECT_EQ(CreateFileMappingA(nullptr, nullptr, PAGE_READWRITE, 0, 16, "ZekTestFile"), nullptr);
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, "ZekTestNeverMade"), nullptr);
  HANDLE readOnly = CreateShared("ZekTestReadOnly", 16, PAGE_READONLY);
  ASSERT_NE(readOnly, nullptr);
  EXPECT_EQ(MapViewOfFile(readOnly, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "ZekTestReadOnly"), nullptr);
  HANDLE big = CreateShared("ZekTestBig", 3 * 65536);
  struct Case {
    DWORD offset;
    SIZE_T bytes;
  };
  // The object is 196608 bytes long. Offset 100 is not a multiple of 65536, 65536 + 131073 ends
  // one byte past the end, and an offset equal to the size leaves nothing to map.
  for (const Case c : {Case{100, 0}, Case{65536, 2 * 65536 + 1}, Case{3 * 65536, 0}})
    EXPECT_EQ(MapViewOfFile(big, FILE_MAP_READ, 0, c.offset, c.bytes), nullptr) << c.offset;
  // A length of 0 means up to the end, here the last 65536 bytes.
  void* tail = MapViewOfFile(big, FILE_MAP_READ, 0, 2 * 65536, 0);
  EXPECT_NE(tail, nullptr);
  EXPECT_TRUE(UnmapViewOfFile(tail));
  EXPECT_TRUE(CloseHandle(big));
  EXPECT_TRUE(CloseHandle(readOnly));
}

// Run in a separate process by the test below: it must not find the name.
constexpr int kFound = 3;
// Both codes differ from the 0 and 1 of a normal GoogleTest run, so a child that skipped or failed
// the probe is not taken for an answer.
constexpr int kNotFound = 4;
TEST(FileMappingProbe, LooksForTheNameGivenByItsParent) {
  const char* name = std::getenv("ZEK_MAPPING_PROBE");
  if (!name) GTEST_SKIP() << "only run as the child of NameIsInvisibleToOtherProcesses";
  // Leaves at once, so the test runner can't replace the code with its own.
  _exit(OpenFileMappingA(FILE_MAP_READ, FALSE, name) ? kFound : kNotFound);
}

TEST(FileMapping, NameIsInvisibleToOtherProcesses) {
  HANDLE h = CreateShared("GlobalObject", 40);
  ASSERT_NE(h, nullptr);
  char program[4096] = {};
  // readlink writes no terminator; the zeroed buffer and the byte held back supply it.
  ASSERT_GT(readlink("/proc/self/exe", program, sizeof program - 1), 0);
  char filter[] = "--gtest_filter=FileMappingProbe.*";
  char* argv[] = {program, filter, nullptr};
  ASSERT_EQ(setenv("ZEK_MAPPING_PROBE", "GlobalObject", 1), 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program, nullptr, nullptr, argv, environ);
  // Removed as soon as the child has its copy of the environment, so the probe is still skipped if
  // it runs in this process.
  unsetenv("ZEK_MAPPING_PROBE");
  ASSERT_EQ(spawned, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kNotFound);
  // The name is still found here, so the child's miss is due to the process boundary and not to a
  // missing object.
  EXPECT_NE(OpenFileMappingA(FILE_MAP_READ, FALSE, "GlobalObject"), nullptr);
  EXPECT_TRUE(CloseHandle(h));
}

}  // namespace
