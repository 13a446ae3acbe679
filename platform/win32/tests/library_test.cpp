/*
 * Checks how Windows library names become paths on this system, where they are looked for, and
 * that loading fails cleanly on missing or null input. The path tests compare strings and load
 * nothing.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Only a final .dll is replaced, in either case, so a.dll.bak keeps its name. A bare name gains
// "./", which marks it as a path and not a name for the loader to search for.
TEST(LibraryPath, BackslashesAndTheDllSuffixBecomeThisSystemsForm) {
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"dll\\intro.dll", "dll/intro.so"},
      {"dll\\DemoEngine.dll", "dll/DemoEngine.so"},
      {"DLL\\Sub\\x.DLL", "DLL/Sub/x.so"},
      {"fmod.dll", "./fmod.so"},
      {"/abs/lib.dll", "/abs/lib.so"},
      {"dll\\noext", "dll/noext"},
      {"dll\\a.dll.bak", "dll/a.dll.bak"},
      {"dll\\.dll", "dll/.so"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZekLibraryPath(c.name), c.path) << c.name;
}

TEST(LibraryPath, RelativeNamesAreLookedForInTheProgramsDirectoryFirst) {
  const struct {
    const char* name;
    const char* programDirectory;
    std::vector<std::string> candidates;
  } cases[] = {
      {"dll\\intro.dll", "/opt/demo", {"/opt/demo/dll/intro.so", "dll/intro.so"}},
      {"fmod.dll", "/opt/demo", {"/opt/demo/fmod.so", "./fmod.so"}},
      {"/abs/lib.dll", "/opt/demo", {"/abs/lib.so"}},
      {"dll\\intro.dll", "", {"dll/intro.so"}},  // the program's directory is unknown
  };
  // Order counts: the program's directory comes before the working directory. An absolute name or
  // an unknown directory leaves a single candidate.
  for (const auto& c : cases)
    EXPECT_EQ(ZekLibraryCandidates(c.name, c.programDirectory), c.candidates) << c.name;
  EXPECT_EQ(ZekProgramDirectory(), std::filesystem::canonical("/proc/self/exe").parent_path().string());
}

TEST(Library, MissingFileAndNullArgumentsFail) {
  EXPECT_EQ(LoadLibraryA("dll\\no_such_library_here.dll"), nullptr);
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "CreatePart"), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace
