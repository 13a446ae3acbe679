// Helpers for the sound tests: fixture paths, an independent decode of a
// fixture, and a library session on the virtual output.
#pragma once

#include <fmod.h>
#include <gtest/gtest.h>
#include <mpg123.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sound_output.h"

namespace zek::sound::testing {

inline std::string Fixture(const char* name) { return std::string(ZEK_SOUND_FIXTURES) + "/" + name; }

// The whole file decoded by libmpg123 straight from disk, gapless, as
// interleaved stereo floats: what the layer is expected to play.
inline std::vector<float> ReferenceDecode(const std::string& path) {
  std::vector<float> samples;
  mpg123_handle* h = mpg123_new(nullptr, nullptr);
  mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_STEREO, 0);
  mpg123_format_none(h);
  mpg123_format(h, 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32);
  if (mpg123_open(h, path.c_str()) == MPG123_OK) {
    float buffer[4096];
    std::size_t bytes = 0;
    int err = MPG123_OK;
    while (err == MPG123_OK || err == MPG123_NEW_FORMAT) {
      err = mpg123_read(h, buffer, sizeof buffer, &bytes);
      samples.insert(samples.end(), buffer, buffer + bytes / sizeof(float));
    }
  }
  mpg123_delete(h);
  return samples;
}

inline std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// A scratch directory per test.
inline std::filesystem::path ScratchDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir = std::filesystem::temp_directory_path() / "zek_sound_tests" /
             (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The library initialised on the virtual output for the test's duration.
class VirtualSession : public ::testing::Test {
 protected:
  void SetUp() override {
    UseVirtualOutput(true);
    ASSERT_TRUE(FSOUND_Init(44100, 32, FSOUND_INIT_GLOBALFOCUS));
  }
  void TearDown() override {
    FSOUND_Close();
    UseVirtualOutput(false);
  }
  // Plays the stream through the virtual output for `frames` frames.
  static std::vector<float> Render(std::size_t frames) {
    std::vector<float> out(frames * 2);
    RenderVirtualOutput(out.data(), frames);
    return out;
  }
};

}  // namespace zek::sound::testing
