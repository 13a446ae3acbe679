// The host's music calls, against a recording sound library.
#include <gtest/gtest.h>

#include "FakeSoundLibrary.h"
#include "music/Music.h"

namespace {

using Calls = std::vector<std::string>;

// The recorded calls and the answers are globals, so they are reset before each test to keep one
// test from affecting the next.
class Music : public ::testing::Test {
 protected:
  void SetUp() override { fake_sound::Reset(); }
};

// The full successful start-up in order. The failure test compares against its first few entries,
// so the order here matters to both.
const Calls kStartUpCalls = {"GetVersion()", "SetOutput(2)", "Init(44100, 32, 2)",
                             "Stream_OpenFile(Brinefall (by Orvandel).mp3, 0, 0)"};

TEST_F(Music, InitStartsTheLibraryAndOpensTheStream) {
  FSOUND_STREAM* stream = nullptr;
  std::string message;
  EXPECT_TRUE(InitMusic(stream, message));
  EXPECT_EQ(stream, fake_sound::StreamHandle());
  EXPECT_EQ(fake_sound::calls, kStartUpCalls);
}

// 3.4 is below the required 3.5. The library must not be touched beyond the version query, and the
// message shows 3.50 because the number is printed with two decimals.
TEST_F(Music, TooOldALibraryIsRefusedBeforeAnythingElse) {
  fake_sound::setup.version = 3.4f;
  FSOUND_STREAM* stream = nullptr;
  std::string message;
  EXPECT_FALSE(InitMusic(stream, message));
  EXPECT_EQ(message, "Error : You are using the wrong DLL version!  You should be using FMOD 3.50");
  EXPECT_EQ(fake_sound::calls, Calls{"GetVersion()"});
}

// The error code is asked for right after the call that failed. A count of 3 means that Init
// failed, so the file was never opened; 4 means that opening it failed.
TEST_F(Music, FailuresReportTheLibrarysErrorText) {
  struct Case {
    bool initSucceeds;
    int error;
    const char* message;
    std::size_t callsBeforeGetError;
  } const cases[] = {
      {false, FMOD_ERR_INIT, "Error initializing output device.", 3},
      {true, FMOD_ERR_FILE_NOTFOUND, "File not found", 4},
      {true, FMOD_ERR_FILE_FORMAT, "Unknown file format", 4},
  };
  for (const Case& c : cases) {
    // SetUp runs once per test, not per row, so the calls and answers of the previous row are
    // cleared here.
    fake_sound::Reset();
    fake_sound::setup.initSucceeds = c.initSucceeds;
    // False in every row: it makes the last two fail, and in the first it has no effect because
    // Init fails earlier.
    fake_sound::setup.openSucceeds = false;
    fake_sound::setup.error = c.error;
    FSOUND_STREAM* stream = nullptr;
    std::string message;
    EXPECT_FALSE(InitMusic(stream, message));
    EXPECT_EQ(message, c.message);
    // Takes the leading start-up calls, then adds GetError. For a count of 3 that is GetVersion,
    // SetOutput, Init, GetError.
    Calls expected(kStartUpCalls.begin(), kStartUpCalls.begin() + std::ptrdiff_t(c.callsBeforeGetError));
    expected.push_back("GetError()");
    EXPECT_EQ(fake_sound::calls, expected) << c.message;
  }
}

// Uses the fake handle directly, without InitMusic, so the list holds just the calls of these
// three functions. The FFT unit is fetched before it is activated, and the library closes last.
TEST_F(Music, PlaybackSpectrumAndShutdownCallsInOrder) {
  StartMusic(fake_sound::StreamHandle());
  FetchSpectrum();
  // Compares addresses: g_spectrum must point at the library's array itself.
  EXPECT_EQ(g_spectrum, fake_sound::spectrum);
  StopMusic(fake_sound::StreamHandle());
  EXPECT_EQ(fake_sound::calls, (Calls{"Stream_Play(0, stream)", "DSP_GetFFTUnit()", "DSP_SetActive(fft, 1)",
                                      "DSP_GetSpectrum()", "Stream_Stop(stream)", "Stream_Close(stream)",
                                      "Close()"}));
}

// Spells the texts out again instead of reading the table, so a swapped or altered entry is
// noticed.
TEST(MusicErrorText, EveryCodeHasItsText) {
  const char* const expected[] = {
      "No errors",
      "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
      "This command failed because FSOUND_Init was not called",
      "Error initializing output device.",
      "The output device is already in use and cannot be reused.",
      "Playing the sound failed.",
      "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
      "Error setting cooperative level for hardware.",
      "Error creating hardware sound buffer.",
      "File not found",
      "Unknown file format",
      "Error loading file",
      "Not enough memory ",
      "The version number of this file format is not supported",
      "An invalid parameter was passed to this function",
      "Tried to use an EAX command on a non EAX enabled channel or output.",
      "Failed to allocate a new channel",
      "Recording not supported on this device",
      "Required Mediaplayer codec is not installed",
  };
  for (int code = 0; code < int(std::size(expected)); ++code) EXPECT_STREQ(MusicErrorText(code), expected[code]);
  // 19 is the first code past the table and -1 the last before it; the others lie far outside on
  // both sides.
  for (int code : {19, 20, -1, -1000, 1 << 30}) EXPECT_STREQ(MusicErrorText(code), "Unknown error") << code;
}

}  // namespace
