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
  std::array<std::int32_t, 5> k{};  // the weights, kept within -17..16
  // d1 is the channel's own last delta, d2 the difference of its last two,
  // d3 and d4 the d2 of one and two bytes before.
  std::int32_t d1 = 0, d2 = 0, d3 = 0, d4 = 0;
  std::int32_t lastDelta = 0;
  std::uint32_t byteCount = 0;
  std::uint8_t lastByte = 0;
  // The weights adapt every kAdaptBytes bytes from error sums over those
  // bytes. Each byte t of a round records only its coded delta, the channel
  // delta it was predicted with, and its own delta (own[kKeptDeltas + t];
  // the first kKeptDeltas are those of the bytes before the round). d1..d4
  // of every byte follow from the own deltas, so Adapt() forms them and the
  // eleven sums in a few vectorisable loops. 16 bits hold every term and
  // every sum: |8 * coded delta -+ term| is at most 1,279, a sum of 32 at
  // most 40,928.
  static constexpr unsigned kAdaptBytes = 32;
  static constexpr unsigned kKeptDeltas = 4;
  alignas(16) std::array<std::int16_t, kAdaptBytes> coded{}, channel{};
  alignas(16) std::array<std::int16_t, kKeptDeltas + kAdaptBytes> own{};

  // The predicted byte for the next sample; shifts the delta history.
  std::uint8_t Predict(std::int32_t channelDelta);
  // Completes one sample after Predict(): the byte that `delta` gives, with
  // the adaptation of the weights. `channelDelta` is shared by all channels.
  std::uint8_t Finish(std::uint8_t predicted, std::uint8_t delta, std::int32_t& channelDelta);

  [[gnu::always_inline]] std::uint8_t Decode(std::uint8_t delta, std::int32_t& channelDelta) {
    return Finish(Predict(channelDelta), delta, channelDelta);
  }

 private:
  void Adapt();
};

[[gnu::always_inline]] inline std::uint8_t RarAudioChannel::Predict(std::int32_t channelDelta) {
  ++byteCount;
  // Locals first: the stores to the members then need no reloads.
  const std::int32_t n1 = lastDelta, n2 = lastDelta - d1, n3 = d2, n4 = d3;
  d1 = n1, d2 = n2, d3 = n3, d4 = n4;
  const std::int32_t p = 8 * lastByte + k[0] * n1 + k[1] * n2 + k[2] * n3 + k[3] * n4 + k[4] * channelDelta;
  return static_cast<std::uint8_t>((p >> 3) & 0xFF);
}

[[gnu::always_inline]] inline std::uint8_t RarAudioChannel::Finish(std::uint8_t predicted, std::uint8_t delta, std::int32_t& channelDelta) {
  const auto out = static_cast<std::uint8_t>(predicted - delta);
  const unsigned t = (byteCount - 1) % kAdaptBytes;
  coded[t] = static_cast<std::int8_t>(delta);
  channel[t] = static_cast<std::int16_t>(channelDelta);
  lastDelta = channelDelta = static_cast<std::int8_t>(static_cast<std::uint8_t>(out - lastByte));
  own[kKeptDeltas + t] = static_cast<std::int16_t>(lastDelta);
  lastByte = out;
  if (byteCount % kAdaptBytes == 0) Adapt();
  return out;
}

}  // namespace rar
