// The packer's audio mode: interleaved 8-bit channels are coded with as many
// predictors as there are channels, and come back exactly, alone and as
// solid entries that switch between channel counts and LZ77.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "archive/RarUnpack.h"
#include "tools/rar2/Rar20Encoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// `channels` interleaved tones of different pitch, with a little noise so
// that they do not repeat exactly.
Bytes Tones(unsigned channels, std::size_t frames) {
  std::mt19937 rng(channels);
  Bytes b;
  for (std::size_t i = 0; i < frames; ++i)
    for (unsigned c = 0; c < channels; ++c)
      b.push_back(static_cast<std::uint8_t>(128 + 100 * std::sin(static_cast<double>(i) * 0.01 * (c + 1) + c) +
                                            static_cast<int>(rng() % 5) - 2));
  return b;
}

// Decodes entries of one stream the way the reader does, solid or not.
class Decoder {
 public:
  Decoder() : window_(rar::kWindowSize) { unpacker_.BeginExtraction(); }
  Bytes Decode(const rar::CRar20Encoder::Entry& e, std::size_t size) {
    Bytes out;
    std::size_t in = 0;
    const rar::CRarUnpacker::Sink sink = [&](const std::uint8_t* b, std::uint32_t n) { out.insert(out.end(), b, b + n); };
    unpacker_.Unpack(window_.data(), {e.solid, static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(e.packed.size())},
                     [&](std::uint8_t* b, std::uint32_t n) {
                       const auto k = static_cast<std::uint32_t>(std::min<std::size_t>(n, e.packed.size() - in));
                       std::memcpy(b, e.packed.data() + in, k);
                       in += k;
                       return k;
                     },
                     &sink);
    return out;
  }

 private:
  Bytes window_;
  rar::CRarUnpacker unpacker_;
};

TEST(AudioChannels, InterleavedChannelsGetOnePredictorEach) {
  for (unsigned channels = 1; channels <= 4; ++channels) {
    SCOPED_TRACE(channels);
    const Bytes data = Tones(channels, 6000);
    rar::CRar20Encoder encoder(3);
    const rar::CRar20Encoder::Entry e = encoder.EncodeEntry(data.data(), data.size(), false);
    EXPECT_EQ(e.audioChannels, channels);
    Decoder d;
    EXPECT_EQ(d.Decode(e, data.size()), data);
  }
}

TEST(AudioChannels, SolidEntriesSwitchBetweenModes) {
  const std::vector<Bytes> inputs = {Tones(4, 3001), Tones(2, 2500), Bytes(5000, 'x'), Tones(3, 4000), Tones(1, 999)};
  rar::CRar20Encoder encoder(2);
  Decoder d;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(i);
    const rar::CRar20Encoder::Entry e = encoder.EncodeEntry(inputs[i].data(), inputs[i].size(), true);
    EXPECT_EQ(e.solid, i > 0);
    EXPECT_EQ(d.Decode(e, inputs[i].size()), inputs[i]);
  }
}

}  // namespace
