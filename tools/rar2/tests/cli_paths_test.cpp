// The tool's file handling: names that may not leave the output directory,
// and the names that packing a directory gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/rar2/Inputs.h"
#include "tools/rar2/OutputPath.h"

namespace {

TEST(OutputPath, StaysBelowTheDirectory) {
  struct Row {
    const char* name;
    const char* expected;  // null: refused
  };
  // Either slash separates parts, and empty or "." parts in the middle or front are dropped. A
  // ".." part, a leading separator, a drive letter or a name with nothing left is refused.
  const Row rows[] = {
      {"gfx\\loading.jpg", "out/gfx/loading.jpg"},
      {"a/b\\c", "out/a/b/c"},
      {".\\x", "out/x"},
      {"dir\\\\y", "out/dir/y"},
      {"..\\evil", nullptr},
      {"gfx\\..\\..\\evil", nullptr},
      {"\\root", nullptr},
      {"/etc/passwd", nullptr},
      {"C:\\windows", nullptr},
      {"", nullptr},
      {".\\", nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto p = rar::OutputPath("out", r.name);
    ASSERT_EQ(p.has_value(), r.expected != nullptr);
    if (p) {
      EXPECT_EQ(p->generic_string(), r.expected);
    }
  }
}

TEST(Inputs, DirectoriesGiveSortedBackslashNames) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(::testing::TempDir()) / "rar2-inputs";
  // Files left by an aborted run would otherwise show up in the expected names.
  fs::remove_all(root);
  for (const char* f : {"gfx/b.jpg", "gfx/a.jpg", "3d/scene.x", "top.txt"}) {
    fs::create_directories((root / f).parent_path());
    // Each file contains its own relative name, so the test can tell that data and name belong
    // together.
    std::ofstream(root / f) << f;
  }
  std::vector<rar::ArchiveInput> inputs;
  std::string error;
  // top.txt comes in twice, once through its directory and once by itself, which sets up the
  // duplicate check below.
  ASSERT_TRUE(rar::CollectInputs({root.string(), (root / "top.txt").string()}, inputs, error)) << error;
  std::vector<std::string> names;
  for (const auto& in : inputs) names.push_back(in.name);
  EXPECT_EQ(names, (std::vector<std::string>{"3d\\scene.x", "gfx\\a.jpg", "gfx\\b.jpg", "top.txt", "top.txt"}));
  EXPECT_EQ(std::string(inputs[1].data.begin(), inputs[1].data.end()), "gfx/a.jpg");
  EXPECT_FALSE(rar::CheckDistinctNames(inputs).empty());  // top.txt twice
  inputs.pop_back();
  EXPECT_TRUE(rar::CheckDistinctNames(inputs).empty());
  EXPECT_FALSE(rar::CollectInputs({(root / "missing").string()}, inputs, error));
  inputs.clear();  // the archive being written is never packed into itself
  // Of the four files below the root, the one named as the archive is left out, so three remain.
  ASSERT_TRUE(rar::CollectInputs({root.string()}, inputs, error, (root / "gfx" / "a.jpg").string()));
  EXPECT_EQ(inputs.size(), 3u);
  fs::remove_all(root);
}

// The two names differ only in letter case, in the kind of slash and in '_' against '\\', yet they
// must count as a clash.
TEST(Inputs, NamesTheReaderWouldConfuseAreFound) {
  const std::vector<rar::ArchiveInput> inputs = {{"gfx\\a_b.jpg", {}, 0, 0x20}, {"GFX/A\\B.JPG", {}, 0, 0x20}};
  EXPECT_FALSE(rar::CheckDistinctNames(inputs).empty());
}

}  // namespace
