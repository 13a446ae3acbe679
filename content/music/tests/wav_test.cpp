/*
 * Tests the WAV writer and reader against each other through files in the test temp directory. One
 * test compares a signal with its copy read back; the other damages a valid file in several ways
 * and expects the reader to refuse each.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "content/music/WavFile.h"

namespace brinefall {
namespace {

std::string TempPath(const char* name) { return testing::TempDir() + name; }

TEST(Wav, RoundTripsWithinDither) {
  Stereo s(1000);
  for (std::size_t i = 0; i < s.frames(); ++i) {
    s.left[i] = static_cast<float>(std::sin(i * 0.01) * 0.9);
    s.right[i] = -s.left[i] * 0.5f;
  }
  s.left[7] = 2.0f;  // clipped, never wrapped around
  const auto path = TempPath("roundtrip.wav");
  ASSERT_TRUE(WriteWav(path, s));
  Stereo back;
  ASSERT_TRUE(ReadWav(path, back));
  ASSERT_EQ(back.frames(), s.frames());
  EXPECT_GT(back.left[7], 0.99f);
  for (std::size_t i = 0; i < s.frames(); ++i) {
    // Frame 7 was clipped on purpose, so it can't match its source.
    if (i == 7) continue;
    // Two 16-bit steps leave room for both rounding and dither.
    ASSERT_NEAR(back.left[i], s.left[i], 2.0 / 32768) << i;
    ASSERT_NEAR(back.right[i], s.right[i], 2.0 / 32768) << i;
  }
}

TEST(Wav, RejectsOtherFilesWithoutCrashing) {
  Stereo good(10);
  const auto path = TempPath("good.wav");
  ASSERT_TRUE(WriteWav(path, good));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  struct Case {
    const char* name;
    std::string content;
  };
  std::string mono = bytes;
  mono[22] = 1;  // channel count
  std::string oversized = bytes;
  // Byte 40 is the lowest byte of the data size. Ten frames take 40 bytes, and the change makes
  // the chunk claim 127.
  oversized[40] = '\x7f';  // data chunk claims more than the file holds
  const Case cases[] = {
      {"empty", ""}, {"text", "hello, not a wave file at all"}, {"mono", mono},
      {"oversized", oversized}, {"truncated", bytes.substr(0, 30)}};
  for (const auto& c : cases) {
    const auto bad = TempPath("bad.wav");
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // ReadWav opens it.
    std::ofstream(bad, std::ios::binary) << c.content;
    Stereo out;
    EXPECT_FALSE(ReadWav(bad, out)) << c.name;
  }
  Stereo out;
  EXPECT_FALSE(ReadWav(TempPath("missing.wav"), out));
}

}  // namespace
}  // namespace brinefall
