/*
 * Tests the life of the shared host block and who can see it. The fixture class creates the block
 * before each test and releases it afterwards. One test opens the mapping a second time, one lets
 * a fixture library read the slots, one checks that the name is gone after release. The last
 * starts this same program as a child, which runs only the probe test and reports through its exit
 * code whether it could open the block.
 */
#include "parts/SharedHostBlock.h"

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <windows.h>

#include "sdk/PartExports.h"

// POSIX leaves it to the program to declare this variable; it is handed to the child below.
extern char** environ;

namespace {

// What the fixture library read through the mapping (its PartHandle).
struct SlotsSeen {
  // The test casts the library's handle to this type, so its layout must match what the library
  // writes.
  bool opened;
  void* slots[5];
};

class SharedHostBlock : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateSharedHostBlock()); }
  void TearDown() override { ReleaseSharedHostBlock(); }
};

TEST_F(SharedHostBlock, StartsZeroedAndIsTheMappedView) {
  ASSERT_NE(g_globalObject, nullptr);
  const GlobalObject zero{};
  EXPECT_EQ(std::memcmp(g_globalObject, &zero, sizeof zero), 0);
  HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "GlobalObject");
  ASSERT_NE(mapping, nullptr);
  auto* other = static_cast<GlobalObject*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 40));
  ASSERT_NE(other, nullptr);
  // An arbitrary value that is only compared, never followed; seeing it in the second view proves
  // that both show the same memory.
  g_globalObject->registry = reinterpret_cast<CResourceRegistry*>(0x5);
  EXPECT_EQ(other->registry, g_globalObject->registry);
  UnmapViewOfFile(other);
  CloseHandle(mapping);
}

TEST_F(SharedHostBlock, ALibraryReadsEverySlotFromCreatePartAndZeroesAfterShutdownClearsThem) {
  // Only the addresses matter: five distinct pointers, so that swapped slots would be noticed.
  int objects[5];
  g_globalObject->loader = reinterpret_cast<CFileLoader*>(&objects[0]);
  g_globalObject->device = reinterpret_cast<IDirect3DDevice8*>(&objects[1]);
  g_globalObject->deviceManager = reinterpret_cast<CD3DHandler*>(&objects[2]);
  g_globalObject->stateManager = reinterpret_cast<CZt3_StateManager*>(&objects[3]);
  g_globalObject->registry = reinterpret_cast<CResourceRegistry*>(&objects[4]);

  const std::string path = std::string(ZEK_PART_FIXTURE_DIR) + "/dll/fixture_host_block.so";
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto createPart = reinterpret_cast<CreatePartFunc>(dlsym(library, "CreatePart"));
  const auto deletePart = reinterpret_cast<DeletePartFunc>(dlsym(library, "DeletePart"));
  ASSERT_TRUE(createPart && deletePart);
  PartHandle handle = nullptr;
  createPart("e_probe", &handle);
  // The record belongs to the library; it is read again after DeletePart, but not after dlclose.
  const auto* seen = static_cast<const SlotsSeen*>(handle);
  ASSERT_NE(seen, nullptr);
  ASSERT_TRUE(seen->opened);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(seen->slots[i], &objects[i]) << "slot " << i;

  // Shutdown deletes the state manager and the loader before the libraries
  // are unloaded; DeletePart then finds both slots zero, the rest kept.
  g_globalObject->stateManager = nullptr;
  g_globalObject->loader = nullptr;
  deletePart(handle);
  ASSERT_TRUE(seen->opened);
  EXPECT_EQ(seen->slots[0], nullptr);
  EXPECT_EQ(seen->slots[1], &objects[1]);
  EXPECT_EQ(seen->slots[2], &objects[2]);
  EXPECT_EQ(seen->slots[3], nullptr);
  EXPECT_EQ(seen->slots[4], &objects[4]);
  dlclose(library);
}

TEST_F(SharedHostBlock, IsGoneOnceReleased) {
  // TearDown releases once more, which then finds nothing to do.
  ReleaseSharedHostBlock();
  EXPECT_EQ(g_globalObject, nullptr);
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, "GlobalObject"), nullptr);
}

// Run in a separate process by the test below: it must not find the block.
constexpr int kFound = 3;
// Neither code is 0 or 1, the results of an ordinary test run, so a child that never reached the
// probe cannot pass for an answer.
constexpr int kNotFound = 4;
TEST(SharedHostBlockProbe, LooksForTheBlock) {
  if (!std::getenv("ZEK_HOST_BLOCK_PROBE")) GTEST_SKIP() << "only run as a child process";
  // _exit ends the child at once, so the test framework cannot replace the code with its own
  // result.
  _exit(OpenFileMappingA(FILE_MAP_READ, FALSE, "GlobalObject") ? kFound : kNotFound);
}

TEST_F(SharedHostBlock, AnotherProcessCannotOpenIt) {
  char program[4096] = {};
  // readlink writes no terminating zero; the zeroed buffer and the byte held back supply it.
  ASSERT_GT(readlink("/proc/self/exe", program, sizeof program - 1), 0);
  char filter[] = "--gtest_filter=SharedHostBlockProbe.*";
  char* argv[] = {program, filter, nullptr};
  // The child inherits the variable, which lets its probe run instead of skipping. It is removed
  // right after the spawn, before any assertion can leave the test.
  ASSERT_EQ(setenv("ZEK_HOST_BLOCK_PROBE", "1", 1), 0);
  pid_t child = 0;
  // A spawned program starts with its own address space, so it could reach the block only by name.
  // The parent still holds the block while it waits.
  const int spawned = posix_spawn(&child, program, nullptr, nullptr, argv, environ);
  unsetenv("ZEK_HOST_BLOCK_PROBE");
  ASSERT_EQ(spawned, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kNotFound);
}

}  // namespace
