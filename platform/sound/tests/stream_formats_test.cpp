// Streams at any MPEG sample rate and channel count play at the mixing rate,
// and damage in a stream costs about as much as the good data it replaced.
#include <algorithm>
#include <cmath>

#include "fixture_tone.h"
#include "mp3_decoder.h"
#include "sound_test_support.h"

namespace zek::sound::testing {
namespace {

std::vector<std::uint8_t> ReadFixture(const char* name) {
  const std::vector<char> bytes = ReadBytes(Fixture(name));
  return {bytes.begin(), bytes.end()};
}

using StreamFormats = VirtualSession;

TEST_F(StreamFormats, EveryRateAndMonoPlaysAsTheToneAtTheMixingRate) {
  for (const char* name : {"tone48k.mp3", "tone22k.mp3", "tone11k.mp3", "tonemono.mp3"}) {
    FSOUND_STREAM* stream = FSOUND_Stream_OpenFile(Fixture(name).c_str(), 0, 0);
    ASSERT_NE(stream, nullptr) << name << ": error " << FSOUND_GetError();
    FSOUND_Stream_Play(0, stream);
    const std::vector<float> out = Render(fixture::kToneFrames * 3 / 2);
    FSOUND_Stream_Close(stream);
    // One second of tone, then silence; 1000 Hz is 2000 zero crossings a second.
    std::size_t lastSound = 0, crossings = 0;
    float peak = 0.0f;
    for (std::size_t f = 0; f < out.size() / 2; ++f) {
      if (std::fabs(out[2 * f]) > 0.01f) lastSound = f;
      peak = std::max(peak, std::fabs(out[2 * f]));
      EXPECT_EQ(out[2 * f], out[2 * f + 1]) << name << ": both channels carry the tone";
    }
    for (std::size_t f = 11025; f < 33075; ++f) crossings += (out[2 * f] < 0.0f) != (out[2 * f + 2] < 0.0f);
    EXPECT_NEAR(double(lastSound), fixture::kToneFrames, 600.0) << name;
    EXPECT_NEAR(double(crossings), 1000.0, 10.0) << name;
    EXPECT_NEAR(peak, fixture::kToneAmplitude, 0.1f) << name;
  }
}

// The tone's first quarter, then damage that fills the rest of a file the
// size of a long soundtrack.
std::vector<std::uint8_t> DamagedStream(const std::vector<std::uint8_t>& good, int kind) {
  std::vector<std::uint8_t> bytes(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 4));
  std::uint32_t seed = 99;
  const auto next = [&seed] { return std::uint8_t((seed = seed * 1664525u + 1013904223u) >> 24); };
  const std::uint8_t header[4] = {good[0], good[1], good[2], good[3]};  // a header of this stream
  while (bytes.size() < (2u << 20)) {
    switch (kind) {
      case 0: bytes.push_back(next()); break;                            // noise
      case 1: bytes.push_back(0); break;                                 // zeros
      case 2: bytes.insert(bytes.end(), header, header + 4); break;      // nothing but headers
      default:                                                           // headers amid noise
        bytes.insert(bytes.end(), header, header + 4);
        for (int i = 0; i < 60; ++i) bytes.push_back(next());
    }
  }
  return bytes;
}

TEST(DamagedStream, DecodingEndsAfterAboutOneReadingOfTheFile) {
  const std::vector<std::uint8_t> good = ReadFixture("tone.mp3");
  ASSERT_EQ(good[0], 0xFF);
  for (int kind = 0; kind < 4; ++kind) {
    const std::vector<std::uint8_t> bytes = DamagedStream(good, kind);
    Mp3Decoder decoder;
    ASSERT_EQ(decoder.Open(bytes, 44100), 0) << kind;
    std::vector<float> out;
    std::size_t frames = 0;
    while (decoder.DecodeFrame(out)) {
      frames += out.size() / 2;
      EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return std::fabs(s) <= 1.0f; })) << kind;
      out.clear();
    }
    EXPECT_LE(decoder.BytesRead(), decoder.ReadBudget()) << kind;
    if (kind < 2) {
      EXPECT_LE(decoder.BytesRead(), 2 * bytes.size()) << kind << ": damage read about once";
    }
    EXPECT_GE(frames, std::size_t(fixture::kToneFrames / 4 - 2000)) << kind << ": the good start plays";
  }
}

TEST(DamagedStream, ACancelledDecoderStopsAtTheDamage) {
  const std::vector<std::uint8_t> bytes = DamagedStream(ReadFixture("tone.mp3"), 3);
  Mp3Decoder decoder;
  ASSERT_EQ(decoder.Open(bytes, 44100), 0);
  const std::atomic<bool> cancel{true};
  decoder.SetCancelFlag(&cancel);
  std::vector<float> out;
  while (decoder.DecodeFrame(out)) {
  }
  EXPECT_GE(out.size() / 2, std::size_t(fixture::kToneFrames / 4 - 2000)) << "the good start still decodes";
  EXPECT_LT(decoder.BytesRead(), bytes.size() / 2) << "it gives up at the first restart in the damage";
}

}  // namespace
}  // namespace zek::sound::testing
