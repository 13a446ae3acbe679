// The library's calls and error codes as the host relies on them.
#include <cstdlib>
#include <filesystem>

#include "sound_test_support.h"

namespace zek::sound::testing {
namespace {

// Checks return values together with the error code that FSOUND_GetError gives right after a
// failed call. The tests declared with TEST start without a library session, which the
// uninitialised and failed-init cases need. Those on SoundSession run after a successful
// FSOUND_Init on the virtual output, and the fixture closes it again.
TEST(SoundApi, ReportsVersionAtLeastThreePointFive) { EXPECT_GE(FSOUND_GetVersion(), 3.5f); }

TEST(SoundApi, CallsBeforeInitFailUninitialised) {
  EXPECT_EQ(FSOUND_Stream_OpenFile(Fixture("tone.mp3").c_str(), 0, 0), nullptr);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_UNINITIALIZED);
  EXPECT_EQ(FSOUND_DSP_GetSpectrum(), nullptr);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_UNINITIALIZED);
}

TEST(SoundApi, InitFailsWithInitErrorWhenNoDeviceOpens) {
  // SDL knows no driver of this name, so no device can open. The variable is removed afterwards
  // because it would affect later tests in the same process.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(FSOUND_Init(44100, 32, FSOUND_INIT_GLOBALFOCUS));
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INIT);
  unsetenv("SDL_AUDIODRIVER");
}

using SoundSession = VirtualSession;

// The fixture's SetUp has already initialised the library, so both calls here come too late.
TEST_F(SoundSession, OutputAndInitAreRefusedOnceInitialised) {
  EXPECT_FALSE(FSOUND_SetOutput(FSOUND_OUTPUT_DSOUND));
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_BUSY);
  EXPECT_FALSE(FSOUND_Init(44100, 32, 0));
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_BUSY);
}

TEST_F(SoundSession, OpenFileReportsWhyAFileCannotBeAStream) {
  // Called once and kept, since each call to ScratchDir empties the folder and would delete the
  // files written before.
  const auto dir = ScratchDir();
  WriteBytes(dir / "text.mp3", std::vector<char>(2000, 'x'));
  WriteBytes(dir / "notes.mp3", {'t', 'h', 'i', 's', ' ', 'i', 's', ' ', 't', 'e', 'x', 't', '\n'});
  WriteBytes(dir / "empty.mp3", {});
  std::filesystem::create_directory(dir / "folder.mp3");
  struct Case {
    std::filesystem::path path;
    int error;
  } const cases[] = {
      {dir / "missing.mp3", FMOD_ERR_FILE_NOTFOUND},
      {dir / "no-such-folder" / "x.mp3", FMOD_ERR_FILE_NOTFOUND},
      {dir / "text.mp3", FMOD_ERR_FILE_FORMAT},
      {dir / "notes.mp3", FMOD_ERR_FILE_FORMAT},
      {dir / "empty.mp3", FMOD_ERR_FILE_FORMAT},
      {dir / "folder.mp3", FMOD_ERR_FILE_BAD},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FSOUND_Stream_OpenFile(c.path.c_str(), 0, 0), nullptr) << c.path;
    EXPECT_EQ(FSOUND_GetError(), c.error) << c.path;
  }
}

TEST_F(SoundSession, ForeignHandlesAreRejected) {
  int notAStream = 0;
  // A non-null pointer with only an int behind it, so it has to be refused without being used as a
  // stream.
  auto* bogus = reinterpret_cast<FSOUND_STREAM*>(&notAStream);
  EXPECT_EQ(FSOUND_Stream_Play(0, bogus), -1);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
  EXPECT_FALSE(FSOUND_Stream_Stop(bogus));
  EXPECT_FALSE(FSOUND_Stream_Close(nullptr));
}

}  // namespace
}  // namespace zek::sound::testing
