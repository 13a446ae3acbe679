// The RAR 2.0 audio predictor: each channel predicts its next byte from its
// last byte and its last deltas with five adaptive weights, and the stream
// codes the difference between prediction and byte.
//
// The decoder turns a coded difference into a byte with Decode(); an encoder
// computes the difference with Predict() and then calls Decode() with it, so
// that both sides adapt identically.
#pragma once

#include <array>
#include <cstdint>

namespace rar {

struct RarAudioChannel {
  std::int32_t k1 = 0, k2 = 0, k3 = 0, k4 = 0, k5 = 0;  // weights, kept within -17..16
  std::int32_t d1 = 0, d2 = 0, d3 = 0, d4 = 0;
  std::int32_t lastDelta = 0;
  std::array<std::uint32_t, 11> dif{};  // error sums of the eleven candidate adjustments
  std::uint32_t byteCount = 0;
  std::uint8_t lastByte = 0;

  // The predicted byte for the next sample; shifts the delta history.
  std::uint8_t Predict(std::int32_t channelDelta);
  // Completes one sample after Predict(): the byte that `delta` gives, with
  // the adaptation of the weights. `channelDelta` is shared by all channels.
  std::uint8_t Finish(std::uint8_t predicted, std::uint8_t delta, std::int32_t& channelDelta);

  std::uint8_t Decode(std::uint8_t delta, std::int32_t& channelDelta) {
    return Finish(Predict(channelDelta), delta, channelDelta);
  }

 private:
  void Adapt();
};

}  // namespace rar
