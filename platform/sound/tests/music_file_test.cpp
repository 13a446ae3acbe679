// A mapped music file reads the same bytes, from anywhere, after giving
// back the pages the decoder has passed.
#include "music_file.h"

#include <cstring>

#include "sound_test_support.h"

namespace zek::sound::testing {
namespace {

TEST(MusicFile, ReadsTheSameBytesAfterGivingPagesBack) {
  std::vector<char> bytes(3 << 20);  // several release steps
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
  const auto path = ScratchDir() / "long.mp3";
  WriteBytes(path, bytes);
  MusicFile file;
  ASSERT_EQ(file.Map(path.c_str()), 0);
  ASSERT_EQ(file.size(), bytes.size());
  for (const std::size_t offset : {std::size_t{1} << 20, bytes.size(), std::size_t{4096}, bytes.size()}) {
    file.Release(offset);
    EXPECT_EQ(std::memcmp(file.data(), bytes.data(), bytes.size()), 0) << "after releasing up to " << offset;
  }
  const MusicFile moved = std::move(file);
  EXPECT_EQ(std::memcmp(moved.data(), bytes.data(), bytes.size()), 0);
}

}  // namespace
}  // namespace zek::sound::testing
