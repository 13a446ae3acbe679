#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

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

TEST(Library, MissingFileAndNullArgumentsFail) {
  EXPECT_EQ(LoadLibraryA("dll\\no_such_library_here.dll"), nullptr);
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "CreatePart"), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace
