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
  std::uint32_t byteCount = 0;
  std::uint8_t lastByte = 0;
  // The weights adapt every kAdaptBytes bytes from error sums over those
  // bytes. Each byte only records its terms (8 * coded delta, d1..d4, the
  // channel delta); Adapt() forms the eleven sums from them in a few
  // vectorisable loops instead of eleven additions per byte.
  static constexpr unsigned kAdaptBytes = 32;
  using Terms = std::array<std::int32_t, kAdaptBytes>;
  enum Term { kCoded, kD1, kD2, kD3, kD4, kChannel, kTermCount };
  alignas(16) std::array<Terms, kTermCount> terms{};
  static_assert(kChannel == kD1 + 4, "the five weights' terms follow one another, as the weights do");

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
  const std::int32_t p = 8 * lastByte + k1 * n1 + k2 * n2 + k3 * n3 + k4 * n4 + k5 * channelDelta;
  return static_cast<std::uint8_t>((p >> 3) & 0xFF);
}

[[gnu::always_inline]] inline std::uint8_t RarAudioChannel::Finish(std::uint8_t predicted, std::uint8_t delta, std::int32_t& channelDelta) {
  const auto out = static_cast<std::uint8_t>(predicted - delta);
  const unsigned t = (byteCount - 1) % kAdaptBytes;
  terms[kCoded][t] = static_cast<std::int8_t>(delta) * 8;
  terms[kD1][t] = d1, terms[kD2][t] = d2, terms[kD3][t] = d3, terms[kD4][t] = d4;
  terms[kChannel][t] = channelDelta;
  lastDelta = channelDelta = static_cast<std::int8_t>(static_cast<std::uint8_t>(out - lastByte));
  lastByte = out;
  if (byteCount % kAdaptBytes == 0) Adapt();
  return out;
}

}  // namespace rar
