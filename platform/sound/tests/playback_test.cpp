// What the output is sent: the decoded stream, trimmed, from the moment it is
// played, on the virtual output and on SDL's disk-writing audio driver.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "fixture_tone.h"
#include "sound_test_support.h"

namespace zek::sound::testing {
namespace {

// Compares what the sound library puts out with an independent decode of the same fixture. Most
// checks pull frames from the virtual output, where time advances only by rendering, so they can
// demand exact equality at exact positions. The last test runs the real device path into a raw
// file and has to find the stream's start there first. Samples are interleaved stereo, so frame f
// sits at 2 * f and 2 * f + 1; this search returns the frame count when all is silent.
std::size_t FirstNonSilentFrame(const std::vector<float>& s, std::size_t from = 0) {
  for (std::size_t f = from; f * 2 < s.size(); ++f)
    if (s[2 * f] != 0.0f || s[2 * f + 1] != 0.0f) return f;
  return s.size() / 2;
}

TEST(ReferenceDecode, TrimsTheEncoderDelayAndPadding) {
  const std::vector<float> ref = ReferenceDecode(Fixture("tone.mp3"));
  ASSERT_EQ(ref.size(), std::size_t(fixture::kToneFrames) * 2);
  float worst = 0.0f;
  // Both ends are left out, since the codec smears the tone's abrupt start and stop. The limit of
  // 0.05 is tight enough to catch a shift of a single frame, which alone would differ by up to 2 *
  // 0.5 * sin(pi * 1000 / 44100) = 0.071.
  for (int f = 2000; f < fixture::kToneFrames - 2000; ++f)
    worst = std::max(worst, std::fabs(ref[2 * f] - fixture::ToneSample(f)));
  EXPECT_LT(worst, 0.05f) << "the decoded tone lines up with the tone that was encoded";
}

using VirtualPlayback = VirtualSession;

TEST_F(VirtualPlayback, OutputIsTheDecodedStreamSampleForSample) {
  const std::vector<float> ref = ReferenceDecode(Fixture("tone.mp3"));
  FSOUND_STREAM* stream = FSOUND_Stream_OpenFile(Fixture("tone.mp3").c_str(), 0, 0);
  ASSERT_NE(stream, nullptr);
  Render(3000);  // silence before play
  ASSERT_EQ(FSOUND_Stream_Play(0, stream), 0);
  // The position counts output frames since the session began, so the 3000 silent frames put the
  // stream's start at 3000.
  EXPECT_EQ(StreamPlayPosition(stream), 3000u);
  std::vector<float> out = Render(ref.size() / 2 + 5000);
  out.resize(ref.size() + 5000 * 2);
  EXPECT_TRUE(std::equal(ref.begin(), ref.end(), out.begin()));
  EXPECT_TRUE(std::all_of(out.begin() + std::ptrdiff_t(ref.size()), out.end(), [](float s) { return s == 0.0f; }))
      << "silence after the end";
}

TEST_F(VirtualPlayback, StopRewindsToTheStart) {
  const std::vector<float> ref = ReferenceDecode(Fixture("tone.mp3"));
  FSOUND_STREAM* stream = FSOUND_Stream_OpenFile(Fixture("tone.mp3").c_str(), 0, 0);
  FSOUND_Stream_Play(0, stream);
  Render(10000);
  ASSERT_TRUE(FSOUND_Stream_Stop(stream));
  // A stopped stream must add nothing while the output runs on; the next play is then compared
  // with the reference from frame 0, not from frame 10000.
  const std::vector<float> stopped = Render(2000);
  EXPECT_TRUE(std::all_of(stopped.begin(), stopped.end(), [](float s) { return s == 0.0f; }));
  FSOUND_Stream_Play(0, stream);
  const std::vector<float> again = Render(4096);
  EXPECT_TRUE(std::equal(again.begin(), again.end(), ref.begin()));
  EXPECT_TRUE(FSOUND_Stream_Close(stream));
  EXPECT_FALSE(FSOUND_Stream_Close(stream)) << "a closed handle is no longer known";
}

TEST_F(VirtualPlayback, RewindPlaysStartedStreamsFromTheirStartAgain) {
  const std::vector<float> ref = ReferenceDecode(Fixture("tone.mp3"));
  FSOUND_STREAM* playing = FSOUND_Stream_OpenFile(Fixture("tone.mp3").c_str(), 0, 0);
  FSOUND_STREAM* stopped = FSOUND_Stream_OpenFile(Fixture("tone.mp3").c_str(), 0, 0);
  FSOUND_Stream_Play(0, playing);
  FSOUND_Stream_Play(0, stopped);
  Render(ref.size() / 2 + 100);  // past the end: the stream no longer plays
  // Both streams have been started and have run out, but only this one is stopped. If the rewind
  // revived it too, the two copies would add up and the output would no longer equal the
  // reference.
  FSOUND_Stream_Stop(stopped);
  ASSERT_TRUE(RewindVirtualOutput());
  EXPECT_EQ(OutputPosition(), 0u);
  const std::vector<float> again = Render(4096);
  EXPECT_TRUE(std::equal(again.begin(), again.end(), ref.begin())) << "the played stream alone, from its start";
}

TEST_F(VirtualPlayback, DamagedFramesPlayAsSilenceAndKeepTheTiming) {
  const std::vector<char> good = ReadBytes(Fixture("tone.mp3"));
  const std::vector<float> ref = ReferenceDecode(Fixture("tone.mp3"));
  // A sixth of the file (about 1/6 s) overwritten with zeros or with noise.
  const std::size_t from = good.size() / 3, to = good.size() / 2;
  for (const bool noise : {false, true}) {
    std::vector<char> bytes = good;
    // Seeding inside the loop keeps the noise the same on every run. The top byte of the generator
    // is used because its low bits repeat with short periods.
    std::uint32_t seed = 12345;
    for (std::size_t i = from; i < to; ++i) bytes[i] = noise ? char((seed = seed * 1664525u + 1013904223u) >> 24) : 0;
    const std::string damaged = ScratchDir() / "damaged.mp3";
    WriteBytes(damaged, bytes);

    FSOUND_STREAM* stream = FSOUND_Stream_OpenFile(damaged.c_str(), 0, 0);
    ASSERT_NE(stream, nullptr) << noise;
    FSOUND_Stream_Play(0, stream);
    const std::vector<float> out = Render(ref.size() / 2 + 4096);
    FSOUND_Stream_Close(stream);
    // Nothing is louder than the tone, the damaged middle is silent, and the
    // tone after it is where it belongs.
    EXPECT_LE(*std::max_element(out.begin(), out.end()), fixture::kToneAmplitude * 1.1f) << noise;
    // The damage covers 1/3 to 1/2 of the file, so its centre is (1/3 + 1/2) / 2 = 5/12, frame
    // 18375. That is far enough from both edges to be silent whatever the decoder salvages there.
    const std::size_t middle = fixture::kToneFrames * 5 / 12;
    EXPECT_EQ(out[2 * middle], 0.0f) << noise;
    const std::size_t late = fixture::kToneFrames * 3 / 4;
    float worst = 0.0f;
    // Checks 1000 frames in both channels from frame 33075, well after the damage. Lost or added
    // time would shift the tone and show up as a large difference.
    for (std::size_t i = 2 * late; i < 2 * (late + 1000); ++i) worst = std::max(worst, std::fabs(out[i] - ref[i]));
    EXPECT_LT(worst, 0.01f) << noise;
    // Allows one MPEG frame of 1152 samples beyond the tone's second; after that the search must
    // reach the end without finding sound.
    EXPECT_EQ(FirstNonSilentFrame(out, std::size_t(fixture::kToneFrames) + 1152), out.size() / 2) << noise;
  }
}

TEST(DiskPlayback, DeviceHearsTheStreamFromThePositionOfPlay) {
  const std::string file = ScratchDir() / "out.raw";
  // SDL reads these variables when audio is opened, so they are set before FSOUND_Init.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  const std::vector<float> ref = ReferenceDecode(Fixture("tone.mp3"));
  ASSERT_TRUE(FSOUND_Init(44100, 32, FSOUND_INIT_GLOBALFOCUS));
  FSOUND_STREAM* stream = FSOUND_Stream_OpenFile(Fixture("tone.mp3").c_str(), 0, 0);
  ASSERT_NE(stream, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the device runs on silence
  FSOUND_Stream_Play(0, stream);
  const std::uint64_t playedAt = StreamPlayPosition(stream);
  EXPECT_GT(playedAt, 0u);
  // Longer than the one-second tone, so that all of it reaches the file before the stop.
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  FSOUND_Stream_Stop(stream);
  FSOUND_Stream_Close(stream);
  FSOUND_Close();
  unsetenv("SDL_AUDIODRIVER");

  const std::vector<char> raw = ReadBytes(file);
  std::vector<float> heard(raw.size() / sizeof(float));
  std::memcpy(heard.data(), raw.data(), heard.size() * sizeof(float));
  // The decoded stream can itself begin with silent frames, so these are subtracted to get the
  // place of its frame 0. With first sounds at 7005 in the file and 5 in the reference, the start
  // is 7000.
  const std::size_t start = FirstNonSilentFrame(heard) - FirstNonSilentFrame(ref);
  RecordProperty("frames_from_play_to_sound", std::to_string(std::int64_t(start) - std::int64_t(playedAt)));
  EXPECT_GE(start, playedAt);
  // The stream may begin up to 1024 frames, about 23 ms, after the reported position, but not
  // before it.
  EXPECT_LE(start, playedAt + 1024);
  // Must stop the test on failure, because the comparison below reads this many samples.
  ASSERT_GE(heard.size(), start * 2 + ref.size()) << "the whole stream was heard";
  EXPECT_TRUE(std::equal(ref.begin(), ref.end(), heard.begin() + std::ptrdiff_t(start * 2)));
}

}  // namespace
}  // namespace zek::sound::testing
