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

[[gnu::always_inline]] inline std::uint8_t RarAudioChannel::Predict(std::int32_t channelDelta) {
  ++byteCount;
  d4 = d3;
  d3 = d2;
  d2 = lastDelta - d1;
  d1 = lastDelta;
  const std::int32_t p = 8 * lastByte + k1 * d1 + k2 * d2 + k3 * d3 + k4 * d4 + k5 * channelDelta;
  return static_cast<std::uint8_t>((p >> 3) & 0xFF);
}

[[gnu::always_inline]] inline std::uint8_t RarAudioChannel::Finish(std::uint8_t predicted, std::uint8_t delta, std::int32_t& channelDelta) {
  const auto out = static_cast<std::uint8_t>(predicted - delta);
  const std::int32_t i = static_cast<std::int8_t>(delta) * 8;
  auto add = [this](int n, std::int32_t v) { dif[n] += static_cast<std::uint32_t>(v < 0 ? -v : v); };
  add(0, i);
  add(1, i - d1), add(2, i + d1);
  add(3, i - d2), add(4, i + d2);
  add(5, i - d3), add(6, i + d3);
  add(7, i - d4), add(8, i + d4);
  add(9, i - channelDelta), add(10, i + channelDelta);
  lastDelta = channelDelta = static_cast<std::int8_t>(static_cast<std::uint8_t>(out - lastByte));
  lastByte = out;
  if (byteCount % 32 == 0) Adapt();
  return out;
}

}  // namespace rar
