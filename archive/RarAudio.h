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
  std::uint32_t byteCount = 0;
  std::uint8_t lastByte = 0;
  // The weights adapt every kAdaptBytes bytes from error sums over those
  // bytes. Each byte t of a round records only its coded delta, the channel
  // delta it was predicted with, and its own delta (own[kKeptDeltas + t];
  // the first kKeptDeltas are those of the bytes before the round). The
  // deltas d1..d4 of every byte follow from the own deltas o1..o4 of the four
  // bytes before it: d1 = o1, d2 = o1 - o2, d3 = o2 - o3, d4 = o3 - o4. So
  // the prediction weighs o1..o4 instead (weights formed when k changes),
  // and Adapt() forms d1..d4 and the eleven sums in a few vectorisable
  // loops. 16 bits hold every term and every sum: |8 * coded delta -+ term|
  // is at most 1,279, a sum of 32 at most 40,928.
  static constexpr unsigned kAdaptBytes = 32;
  static constexpr unsigned kKeptDeltas = 4;
  alignas(16) std::array<std::int16_t, kAdaptBytes> coded{}, channel{};
  alignas(16) std::array<std::int16_t, kKeptDeltas + kAdaptBytes> own{};
  // The weights of o4, o3, o2 and o1, in the order of own[].
  std::array<std::int32_t, kKeptDeltas> ownWeights{};

  // The decoding loop weighs o1..o4 with one 64-bit multiply: o1..o4 sit in
  // 16-bit fields of one word (o1 lowest, each a signed term of the sum, so
  // that shifting the word up by a field and adding the newest delta keeps
  // it exact modulo 2^64), and the weights of o1..o4 sit at bits 53, 37, 21
  // and 5 of the other factor. Each delta meets its own weight at bit 53,
  // the other products stay below 2^52 in size, and later fields fall off
  // the top. With 8 * (the other terms) also put at bit 53 and 2^52 added,
  // bits 56..63 are the own delta, sign-extended by the shift that takes
  // them down.
  static constexpr unsigned kSumShift = 53;
  std::uint64_t packedWeights = 0;
  std::uint64_t channelWeightTop = 0;  // k[4] at bit kSumShift

  // What a decoding loop keeps in registers from byte to byte: the last
  // byte and the last four own deltas, which would otherwise go through
  // memory on the way from one byte of a channel to its next.
  struct Live {
    std::uint8_t lastByte;
    std::uint64_t recentOwn;  // o1..o4 in 16-bit fields, o1 lowest
  };
  Live Begin() const {
    const std::int16_t* o = &own[byteCount % kAdaptBytes];  // o4, o3, o2, o1
    std::uint64_t recent = 0;
    for (unsigned i = 0; i < kKeptDeltas; ++i) recent = (recent << 16) + Term(o[i]);
    return {lastByte, recent};
  }
  void End(const Live& live) { lastByte = live.lastByte; }

  // The predicted byte for the next sample.
  std::uint8_t Predict(std::int32_t channelDelta) const {
    return static_cast<std::uint8_t>((Weighed(channelDelta) >> 3) & 0xFF);
  }
  // Completes one sample after Predict(): the byte that `delta` gives, with
  // the adaptation of the weights. `channelDelta` is shared by all channels.
  std::uint8_t Finish(std::uint8_t predicted, std::uint8_t delta, std::int32_t& channelDelta) {
    Live live = Begin();
    const std::uint8_t out =
        Record(live, static_cast<std::int8_t>(predicted - delta - lastByte), delta, channelDelta);
    End(live);
    return out;
  }
  // Predict() and Finish() in one, on the loop's live state: the byte's own
  // delta is the prediction minus the coded delta and the last byte, whose
  // sum does not wait for the channel delta of the byte before; that delta
  // goes through one multiply, one add and one shift.
  [[gnu::always_inline]] std::uint8_t Decode(Live& live, std::uint8_t delta, std::int32_t& channelDelta) {
    const auto known = static_cast<std::uint8_t>(delta + live.lastByte);
    const std::uint64_t rest = live.recentOwn * packedWeights + (Term(8 * (live.lastByte - known)) << kSumShift) +
                               (std::uint64_t{1} << (kSumShift - 1));
    const auto ownDelta =
        static_cast<std::int32_t>(static_cast<std::int64_t>(rest + channelWeightTop * Term(channelDelta)) >> 56);
    return Record(live, ownDelta, delta, channelDelta);
  }
  std::uint8_t Decode(std::uint8_t delta, std::int32_t& channelDelta) {
    Live live = Begin();
    const std::uint8_t out = Decode(live, delta, channelDelta);
    End(live);
    return out;
  }

 private:
  // A signed term of a sum modulo 2^64.
  static std::uint64_t Term(std::int64_t v) { return static_cast<std::uint64_t>(v); }
  // 8 * the prediction.
  std::int32_t Weighed(std::int32_t channelDelta) const {
    const std::int16_t* o = &own[byteCount % kAdaptBytes];  // o4, o3, o2, o1
    return 8 * lastByte + ownWeights[0] * o[0] + ownWeights[1] * o[1] + ownWeights[2] * o[2] +
           ownWeights[3] * o[3] + k[4] * channelDelta;
  }
  // Records a byte whose own delta (output minus last byte) is `ownDelta`,
  // in -128..127.
  [[gnu::always_inline]] std::uint8_t Record(Live& live, std::int32_t ownDelta, std::uint8_t delta,
                                             std::int32_t& channelDelta) {
    const unsigned t = byteCount++ % kAdaptBytes;
    coded[t] = static_cast<std::int8_t>(delta);
    channel[t] = static_cast<std::int16_t>(channelDelta);
    channelDelta = ownDelta;
    live.recentOwn = (live.recentOwn << 16) + Term(ownDelta);
    own[kKeptDeltas + t] = static_cast<std::int16_t>(ownDelta);
    live.lastByte = static_cast<std::uint8_t>(live.lastByte + ownDelta);
    if (t == kAdaptBytes - 1) Adapt();
    return live.lastByte;
  }
  void Adapt();
};

}  // namespace rar
