// `rar2 extract` on archives as archivers write them: folders stored as
// entries of their own, names the file system cannot take.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "archive/tests/ArchiveBytes.h"
#include "tools/rar2/Extract.h"

namespace {

namespace fs = std::filesystem;
using rartest::Stored;
using rartest::TestEntry;

// A folder entry: no data, all three dictionary-size bits, the folder attribute.
TestEntry Folder(const std::string& name) {
  TestEntry e = Stored(name, {});
  e.flags |= 0x00E0;
  e.attributes = 0x10;
  return e;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Extract : public ::testing::Test {
 protected:
  void SetUp() override { fs::remove_all(dir_); }
  void TearDown() override { fs::remove_all(dir_); }
  // Extracts every entry; returns the failures, messages in `messages_`.
  int Run(const std::vector<TestEntry>& entries) {
    const rartest::TempFile archive(rartest::ArchiveBytes(entries));
    std::FILE* out = std::tmpfile();
    const int failures = rar::ExtractArchive(archive.path(), dir_, {}, out);
    std::rewind(out);
    messages_.clear();
    for (int c; (c = std::fgetc(out)) != EOF;) messages_ += static_cast<char>(c);
    std::fclose(out);
    return failures;
  }
  const fs::path dir_ = fs::path(::testing::TempDir()) / ("rar2-extract-" + std::to_string(getpid()));
  std::string messages_;
};

TEST_F(Extract, FolderEntriesBecomeFoldersWithTheirFilesInside) {
  const std::vector<TestEntry> entries = {Folder("gfx"), Folder("gfx\\empty"), Stored("gfx\\a.txt", {'h', 'i'})};
  ASSERT_EQ(Run(entries), 0) << messages_;
  EXPECT_TRUE(fs::is_directory(dir_ / "gfx"));
  EXPECT_TRUE(fs::is_directory(dir_ / "gfx" / "empty"));
  EXPECT_EQ(Contents(dir_ / "gfx" / "a.txt"), "hi");
}

TEST_F(Extract, ANamePartTooLongForTheFileSystemFailsThatEntryOnly) {
  const std::string longPart(256, 'x');  // the whole name still fits an entry's 259 bytes
  const std::vector<TestEntry> entries = {Stored("d\\" + longPart, {'1'}), Stored("ok.txt", {'2'})};
  EXPECT_EQ(Run(entries), 1);
  EXPECT_NE(messages_.find("longer than 255 bytes"), std::string::npos) << messages_;
  EXPECT_EQ(Contents(dir_ / "ok.txt"), "2");
}

}  // namespace
