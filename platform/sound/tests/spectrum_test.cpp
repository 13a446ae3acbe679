// The spectrum: its scale, its bins and that it follows what is heard.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "fixture_tone.h"
#include "sound_test_support.h"
#include "spectrum.h"

namespace zek::sound::testing {
namespace {

// Tests the spectrum at two levels. The first tests feed a Spectrum object directly with Record
// and read it with Compute, so input and expected bins are known exactly. The later ones play a
// fixture through the virtual output and read the result through the library's calls, which needs
// the FFT unit to be active.
std::size_t Loudest(const float* bins) { return std::max_element(bins, bins + Spectrum::kBins) - bins; }

TEST(Spectrum, SineAtABinCentreGivesItsAmplitudeInThatBin) {
  struct Case {
    std::size_t bin;
    float amplitude;
  } const cases[] = {{100, 1.0f}, {40, 0.01f}, {300, 0.001f}};
  for (const Case& c : cases) {
    // A new object for each case, so that no samples of the previous sine remain in the window.
    Spectrum spectrum;
    std::vector<float> frames(Spectrum::kWindow * 2);
    // The sine completes exactly `bin` cycles in the window, which places it on the bin's centre
    // and keeps it from leaking into distant bins.
    for (std::size_t i = 0; i < Spectrum::kWindow; ++i)
      frames[2 * i] = frames[2 * i + 1] =
          c.amplitude * float(std::sin(2.0 * std::numbers::pi * double(c.bin * i) / Spectrum::kWindow));
    spectrum.Record(frames.data(), Spectrum::kWindow);
    const float* bins = spectrum.Compute();
    // A Hann window puts half the amplitude into each neighbour and nothing further.
    EXPECT_NEAR(bins[c.bin], Spectrum::Compress(c.amplitude, c.bin), 1e-3f) << "bin " << c.bin;
    // For bin 100 at amplitude 1.0, bins 99 and 101 are expected at Compress(0.5). Each uses its
    // own bin number because the compression depends on the bin.
    EXPECT_NEAR(bins[c.bin - 1], Spectrum::Compress(c.amplitude / 2, c.bin - 1), 1e-3f) << "bin " << c.bin;
    EXPECT_NEAR(bins[c.bin + 1], Spectrum::Compress(c.amplitude / 2, c.bin + 1), 1e-3f) << "bin " << c.bin;
    EXPECT_NEAR(bins[c.bin + 3], 0.0f, 1e-3f) << "bin " << c.bin;
  }
}

TEST(Spectrum, CompressionKeepsFullScaleNearOneSilenceAtZeroAndTheOrder) {
  for (std::size_t bin : {1u, 16u, 23u, 100u, 511u}) {
    EXPECT_NEAR(Spectrum::Compress(1.0f, bin), 1.0f, 0.03f) << bin;
    EXPECT_EQ(Spectrum::Compress(0.0f, bin), 0.0f) << bin;
    float previous = 0.0f;
    // Steps from 0.0001 by factors of 1.5 up to about 0.75; equal neighbours are accepted, a drop
    // is not.
    for (float linear = 1e-4f; linear <= 1.0f; linear *= 1.5f) {
      const float v = Spectrum::Compress(linear, bin);
      EXPECT_GE(v, previous) << bin << " at " << linear;
      previous = v;
    }
  }
}

TEST(Spectrum, OnlyTheLastWindowOfSamplesCounts) {
  Spectrum spectrum;
  std::vector<float> loud(Spectrum::kWindow * 2, 0.9f), quiet(Spectrum::kWindow * 2, 0.0f);
  spectrum.Record(loud.data(), Spectrum::kWindow);
  // Replaces the older half only, so the window now holds half 0.9 and half silence. A constant
  // signal shows up in bin 0, which is why that bin is read.
  spectrum.Record(quiet.data(), Spectrum::kWindow / 2);
  EXPECT_GT(spectrum.Compute()[0], 0.1f) << "half the window is still loud";
  spectrum.Record(quiet.data(), Spectrum::kWindow / 2);
  const float* bins = spectrum.Compute();
  EXPECT_TRUE(std::all_of(bins, bins + Spectrum::kBins, [](float b) { return b == 0.0f; }));
}

using SpectrumOfStream = VirtualSession;

TEST_F(SpectrumOfStream, ToneOfOneKilohertzPeaksInBin23) {
  FSOUND_STREAM* stream = FSOUND_Stream_OpenFile(Fixture("tone.mp3").c_str(), 0, 0);
  ASSERT_NE(stream, nullptr);
  FSOUND_Stream_Play(0, stream);
  FSOUND_DSP_SetActive(FSOUND_DSP_GetFFTUnit(), 1);
  // Half of the one-second tone, so the window is full of sound when the spectrum is read.
  Render(fixture::kRate / 2);
  const float* bins = FSOUND_DSP_GetSpectrum();
  ASSERT_NE(bins, nullptr);
  const std::size_t peak = Loudest(bins);
  // Bins are about 1000 / 23.22 = 43 Hz wide, so the peak belongs in bin 23, with one bin of
  // tolerance.
  EXPECT_NEAR(double(peak), 23.0, 1.0);
  // 1000 Hz lies 0.22 bins above bin 23's centre, where a Hann window keeps 97 %.
  EXPECT_NEAR(bins[23], Spectrum::Compress(0.97f * fixture::kToneAmplitude, 23), 0.05f);
}

TEST_F(SpectrumOfStream, SilenceGivesNearZero) {
  FSOUND_STREAM* stream = FSOUND_Stream_OpenFile(Fixture("silence.mp3").c_str(), 0, 0);
  ASSERT_NE(stream, nullptr);
  FSOUND_Stream_Play(0, stream);
  FSOUND_DSP_SetActive(FSOUND_DSP_GetFFTUnit(), 1);
  Render(fixture::kRate / 2);
  const float* bins = FSOUND_DSP_GetSpectrum();
  // A small limit instead of exact zero, as decoded MP3 silence need not be exactly zero.
  EXPECT_LT(*std::max_element(bins, bins + Spectrum::kBins), 1e-3f);
}

// Plays the same tone without FSOUND_DSP_SetActive; the call must still return a readable array,
// filled with zeros.
TEST_F(SpectrumOfStream, InactiveUnitGivesZeros) {
  FSOUND_STREAM* stream = FSOUND_Stream_OpenFile(Fixture("tone.mp3").c_str(), 0, 0);
  FSOUND_Stream_Play(0, stream);
  Render(fixture::kRate / 4);
  const float* bins = FSOUND_DSP_GetSpectrum();
  ASSERT_NE(bins, nullptr);
  EXPECT_EQ(*std::max_element(bins, bins + Spectrum::kBins), 0.0f);
}

}  // namespace
}  // namespace zek::sound::testing
