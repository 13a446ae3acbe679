// The test tones, shared by the program that writes them as WAV files (encoded
// to MP3 with LAME at build time) and the tests that check what is heard.
#pragma once

#include <cmath>
#include <numbers>

namespace zek::sound::fixture {

constexpr int kRate = 44100;
constexpr double kToneHz = 1000.0;
constexpr float kToneAmplitude = 0.5f;
constexpr int kToneFrames = kRate;  // one second

inline float ToneSample(int frame) {
  return kToneAmplitude * float(std::sin(2.0 * std::numbers::pi * kToneHz * frame / kRate));
}

}  // namespace zek::sound::fixture
