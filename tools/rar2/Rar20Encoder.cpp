/*
 * Codes an entry by planning it several ways, as LZ77 and as audio with each possible channel
 * count, and emitting the plan with the smallest estimate. A plan is a list of symbols and raw
 * bits, which Segment cuts into blocks and Emit turns into tables and codes. Planning works on
 * copies of the match history and audio state, and EncodeEntry commits those of the chosen plan
 * only. The window, the parser and the tables in force carry over from entry to entry in solid
 * mode; otherwise Reset clears them.
 */
#include "tools/rar2/Rar20Encoder.h"

#include <algorithm>

#include "tools/rar2/BitWriter.h"
#include "tools/rar2/Huffman.h"

namespace rar {

// Symbols are indices into the flat table of the layout (LZ: main 0..297,
// distance 298..345, repeat length 346..373; audio: channel * 257 + symbol).
struct CRar20Encoder::Op {
  static constexpr std::uint16_t kRaw = 0xFFFF;
  std::uint16_t symbol;  // kRaw: `bits` raw bits of `value`
  std::uint8_t bits;
  std::uint32_t value;
};

// One complete way of coding an entry. Its symbols are flat table indices in both modes, so that
// Segment and Emit can count and code them without knowing what they mean.
struct CRar20Encoder::Plan {
  TableLayout layout;
  std::vector<Op> ops;
  std::vector<std::size_t> chunkStarts;  // op indices where a new table may start
  std::vector<std::size_t> blockStarts;  // chosen from chunkStarts, first is 0
  std::uint64_t bits = 0;                // estimated size
  // State after the entry, committed when the plan is chosen.
  MatchHistory history;
  unsigned channel = 0;
  std::int32_t channelDelta = 0;
  std::array<RarAudioChannel, kMaxChannels> audio{};
};

namespace {

// Counted in tokens for LZ77 and in bytes for audio. Blocks are cut only at multiples of this, so
// a smaller value allows finer cuts but makes Segment build more trial tables.
constexpr std::size_t kChunkTokens = 4096;

struct SubTable {
  unsigned offset, count;
};
std::vector<SubTable> SubTables(const TableLayout& layout) {
  if (!layout.audio) return {{0, kMainSymbols}, {kMainSymbols, kDistSymbols}, {kMainSymbols + kDistSymbols, kRepSymbols}};
  std::vector<SubTable> tables;
  for (unsigned c = 0; c < layout.channels; ++c) tables.push_back({c * kAudioSymbols, kAudioSymbols});
  return tables;
}

// Every table keeps a code for its switch symbol, so that a new block (or
// the next solid entry) can always ask for new tables.
void AddSwitchSymbols(const TableLayout& layout, std::vector<std::uint32_t>& freqs) {
  if (!layout.audio) {
    ++freqs[kSymNewTables];
    return;
  }
  for (unsigned c = 0; c < layout.channels; ++c) ++freqs[c * kAudioSymbols + kAudioNewTables];
}

// `freqs` is a copy on purpose: the switch symbols added here must not show up in the caller's
// counts.
std::vector<std::uint8_t> LengthsFor(const TableLayout& layout, std::vector<std::uint32_t> freqs) {
  AddSwitchSymbols(layout, freqs);
  std::vector<std::uint8_t> lengths(layout.Size(), 0);
  for (const SubTable& t : SubTables(layout)) {
    const std::vector<std::uint32_t> sub(freqs.begin() + t.offset, freqs.begin() + t.offset + t.count);
    // Each table is a prefix code of its own, so the lengths are found separately. A table without
    // used symbols gets all zero lengths.
    const std::vector<std::uint8_t> l = HuffmanLengths(sub, kMaxCodeLength);
    std::copy(l.begin(), l.end(), lengths.begin() + t.offset);
  }
  return lengths;
}

// Canonical codes are assigned within each table of the layout.
std::vector<std::uint16_t> CodesFor(const TableLayout& layout, const std::vector<std::uint8_t>& lengths) {
  std::vector<std::uint16_t> codes(lengths.size(), 0);
  for (const SubTable& t : SubTables(layout)) {
    const std::vector<std::uint16_t> c =
        CanonicalCodes({lengths.begin() + t.offset, lengths.begin() + t.offset + t.count});
    std::copy(c.begin(), c.end(), codes.begin() + t.offset);
  }
  return codes;
}

// Symbol bits plus the tables' own size, for one block.
std::uint64_t BlockBits(const TableLayout& layout, const std::vector<std::uint32_t>& freqs) {
  // The tables are priced against zero previous lengths, so a block's estimate does not depend on
  // which block comes before it. Emit later works with the real previous lengths.
  static const PrevLengths kZeros{};
  const std::vector<std::uint8_t> lengths = LengthsFor(layout, freqs);
  return CodedBits(freqs, lengths) + TableBits(layout, false, lengths.data(), kZeros);
}

// Returns the index of the last base not above `value`: with bases 0, 4, 8 and value 5 the result
// is 1. The bases must ascend and the first must not exceed `value`, or the subtraction wraps.
unsigned Slot(const std::uint32_t* bases, unsigned count, std::uint32_t value) {
  return static_cast<unsigned>(std::upper_bound(bases, bases + count, value) - bases - 1);
}

}  // namespace

CRar20Encoder::CRar20Encoder(int level) : level_(level) { Reset(); }
CRar20Encoder::~CRar20Encoder() = default;

void CRar20Encoder::Reset() {
  // The parser's tables hold positions in window_, so the two have to be cleared together.
  parser_ = std::make_unique<LzParser>(LzLevelFor(level_));
  window_.clear();
  history_ = {};
  prev_.fill(0);
  haveTables_ = false;
  layout_ = {};
  lengths_.clear();
  channel_ = 0;
  channelDelta_ = 0;
  audio_ = {};
}

// LZ77: tokens from the parser, each coded with the kind the decoder expects.
CRar20Encoder::Plan CRar20Encoder::PlanLz(std::size_t start, std::size_t end) {
  Plan plan;
  plan.layout = {false, 1};
  plan.history = history_;
  std::vector<LzToken> tokens;
  // The parser advances its own copy of the history. The loop below replays the matches from the
  // same starting state, because the kind of each one depends on the history just before it.
  MatchHistory parsed = history_;
  parser_->Parse(window_.data(), start, end, parsed, tokens);

  MatchHistory& h = plan.history;
  auto sym = [&](unsigned s) { plan.ops.push_back({static_cast<std::uint16_t>(s), 0, 0}); };
  auto raw = [&](unsigned bits, std::uint32_t value) {
    // A slot without extra bits needs no operation.
    if (bits > 0) plan.ops.push_back({Op::kRaw, static_cast<std::uint8_t>(bits), value});
  };
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    // Chunks start between tokens, so a symbol and the raw bits that belong to it stay in the same
    // block.
    if (t % kChunkTokens == 0) plan.chunkStarts.push_back(plan.ops.size());
    const LzToken& tok = tokens[t];
    if (tok.length == 0) {
      sym(tok.distance);
      continue;
    }
    const std::uint32_t len = tok.length, dist = tok.distance;
    unsigned old = 4;
    for (unsigned j = 0; j < 4 && old == 4; ++j)
      if (h.Old(j) == dist) old = j;
    // The kinds are tried with the repeat first, which takes a single symbol and no length. The
    // order also matters for correctness: a repeated match may have a length that the old-distance
    // kind cannot express at this distance.
    if (len == h.lastLength && dist == h.lastDistance) {
      sym(kSymRepeatLast);
    } else if (old < 4 && OldKindFits(len, dist)) {
      // The smallest codable length maps to 0. Without a bonus, length 5 is coded as 3.
      const std::uint32_t coded = len - 2 - OldBonus(dist);
      const unsigned r = Slot(kLengthBase.data(), kRepSymbols, coded);
      sym(kSymOldDist + old);
      sym(kMainSymbols + kDistSymbols + r);
      raw(kLengthBits[r], coded - kLengthBase[r]);
    } else if (len == 2 && dist <= kMaxShortDistance) {
      // Distances 1 to 256 are coded as 0 to 255.
      const unsigned k = Slot(kShortBase.data(), 8, dist - 1);
      sym(kSymShortDist + k);
      raw(kShortBits[k], dist - 1 - kShortBase[k]);
    } else {
      // The subtraction cannot wrap, because what remains here was accepted by LongKindFits in the
      // parser.
      const std::uint32_t coded = len - 3 - LongBonus(dist);
      const unsigned l = Slot(kLengthBase.data(), kRepSymbols, coded);
      const unsigned d = Slot(kDistBase.data(), kDistSymbols, dist - 1);
      sym(kSymLongMatch + l);
      raw(kLengthBits[l], coded - kLengthBase[l]);
      sym(kMainSymbols + d);
      raw(kDistBits[d], dist - 1 - kDistBase[d]);
    }
    h.Push(len, dist);
  }
  return plan;
}

// Audio: each byte as the difference from its channel's prediction.
CRar20Encoder::Plan CRar20Encoder::PlanAudio(const std::uint8_t* data, std::size_t size, unsigned channels) {
  Plan plan;
  plan.layout = {true, channels};
  plan.history = history_;
  plan.audio = audio_;
  plan.channelDelta = channelDelta_;
  // The channel reached by the entry before is kept only if this plan has that many channels.
  unsigned c = channel_ < channels ? channel_ : 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (i % kChunkTokens == 0) plan.chunkStarts.push_back(plan.ops.size());
    RarAudioChannel& ch = plan.audio[c];
    const std::uint8_t predicted = ch.Predict(plan.channelDelta);
    // The difference wraps modulo 256: with prediction 100, byte 97 gives 3 and byte 103 gives
    // 253. Subtracting it from the prediction restores the byte.
    const auto delta = static_cast<std::uint8_t>(predicted - data[i]);
    // Finish has to follow Predict for each byte, as the next prediction on this channel builds on
    // the state it leaves.
    ch.Finish(predicted, delta, plan.channelDelta);
    plan.ops.push_back({static_cast<std::uint16_t>(c * kAudioSymbols + delta), 0, 0});
    if (++c == channels) c = 0;
  }
  plan.channel = c;
  return plan;
}

// Greedy cut: a chunk joins the current block when coding both with one set
// of tables is no larger than giving the chunk tables of its own.
void CRar20Encoder::Segment(Plan& plan) const {
  const unsigned size = plan.layout.Size();
  auto chunkFreqs = [&](std::size_t k) {
    std::vector<std::uint32_t> f(size, 0);
    const std::size_t end = k + 1 < plan.chunkStarts.size() ? plan.chunkStarts[k + 1] : plan.ops.size();
    for (std::size_t i = plan.chunkStarts[k]; i < end; ++i) {
      const Op& op = plan.ops[i];
      if (op.symbol == Op::kRaw) {
        // Raw bits cost the same in whichever block they land, so they are added as a side effect
        // of counting. That makes it essential to call chunkFreqs exactly once per chunk, and only
        // after plan.bits is zeroed.
        plan.bits += op.bits;
      } else {
        ++f[op.symbol];
      }
    }
    return f;
  };
  plan.blockStarts = {0};
  plan.bits = 0;
  if (plan.chunkStarts.empty()) return;
  std::vector<std::uint32_t> block = chunkFreqs(0);
  std::uint64_t blockBits = BlockBits(plan.layout, block);
  for (std::size_t k = 1; k < plan.chunkStarts.size(); ++k) {
    const std::vector<std::uint32_t> chunk = chunkFreqs(k);
    std::vector<std::uint32_t> merged = block;
    for (unsigned s = 0; s < size; ++s) merged[s] += chunk[s];
    const std::uint64_t mergedBits = BlockBits(plan.layout, merged);
    const std::uint64_t chunkBits = BlockBits(plan.layout, chunk);
    // With 9000 bits for the block, 8500 for the chunk and 17200 for both together, the chunk
    // joins. The merged symbols may code slightly worse, but one set of tables is saved.
    if (mergedBits <= blockBits + chunkBits) {
      block = std::move(merged);
      blockBits = mergedBits;
    } else {
      plan.bits += blockBits;
      plan.blockStarts.push_back(plan.chunkStarts[k]);
      block = chunk;
      blockBits = chunkBits;
    }
  }
  plan.bits += blockBits;
}

std::vector<std::uint8_t> CRar20Encoder::Emit(const Plan& plan, bool continueStream) {
  BitWriter out;
  // A continued stream opens with a switch symbol, which must be coded with the tables left by the
  // entry before.
  std::vector<std::uint16_t> codes = haveTables_ ? CodesFor(layout_, lengths_) : std::vector<std::uint16_t>{};
  unsigned channel = channel_;
  // codes and lengths_ are captured by reference, so this follows each change of tables.
  auto put = [&](unsigned symbol) { out.Put(codes[symbol], lengths_[symbol]); };
  auto switchSymbol = [&]() { return layout_.audio ? channel * kAudioSymbols + kAudioNewTables : kSymNewTables; };

  for (std::size_t b = 0; b < plan.blockStarts.size(); ++b) {
    const std::size_t begin = plan.blockStarts[b];
    const std::size_t end = b + 1 < plan.blockStarts.size() ? plan.blockStarts[b + 1] : plan.ops.size();
    std::vector<std::uint32_t> freqs(plan.layout.Size(), 0);
    for (std::size_t i = begin; i < end; ++i)
      if (plan.ops[i].symbol != Op::kRaw) ++freqs[plan.ops[i].symbol];
    const std::vector<std::uint8_t> lengths = LengthsFor(plan.layout, freqs);

    // The switch symbol is coded in the table in force: in audio mode that of
    // the channel whose byte comes next.
    if (b > 0 && layout_.audio) channel = plan.ops[begin].symbol / kAudioSymbols;
    if (b > 0 || continueStream) put(switchSymbol());
    const bool canKeep = haveTables_ && layout_ == plan.layout;
    // Keeping is possible only when the layout is unchanged, and is chosen only when it makes the
    // tables strictly smaller.
    const bool keep = canKeep && TableBits(plan.layout, true, lengths.data(), prev_) <
                                     TableBits(plan.layout, false, lengths.data(), prev_);
    WriteTables(out, plan.layout, keep, lengths.data(), prev_);
    // The new lengths take effect only now, since the switch symbol above had to be written with
    // the old ones.
    layout_ = plan.layout;
    lengths_ = lengths;
    haveTables_ = true;
    codes = CodesFor(layout_, lengths_);

    for (std::size_t i = begin; i < end; ++i) {
      const Op& op = plan.ops[i];
      if (op.symbol == Op::kRaw) {
        out.Put(op.value, op.bits);
      } else {
        put(op.symbol);
      }
    }
  }
  return out.Finish();
}

CRar20Encoder::Entry CRar20Encoder::EncodeEntry(const std::uint8_t* data, std::size_t size, bool solid) {
  Entry entry;
  // The first entry has no state to continue, so it is coded as non-solid even when solid mode is
  // asked for.
  entry.solid = solid && haveTables_;
  if (size == 0) return entry;
  if (!entry.solid) Reset();
  const std::size_t start = window_.size();
  // Earlier entries stay in front of the new data, which keeps the positions stored in the parser
  // valid. Being indices, they also survive a reallocation.
  window_.insert(window_.end(), data, data + size);

  // This runs even if audio wins in the end, because parsing also enters the data into the hash
  // chains, where later solid entries look for matches.
  Plan best = PlanLz(start, window_.size());
  Segment(best);
  for (unsigned channels = 1; channels <= kMaxChannels; ++channels) {
    Plan audio = PlanAudio(data, size, channels);
    Segment(audio);
    // On a tie the earlier plan stays, so LZ77 is preferred to audio and fewer channels to more.
    if (audio.bits < best.bits) best = std::move(audio);
  }
  // Emit reads channel_ as the previous entry left it, so the new state may be committed only
  // afterwards.
  entry.packed = Emit(best, entry.solid);
  history_ = best.history;
  // An LZ77 plan leaves its audio fields at their defaults; committing them would wipe the state
  // that a later audio entry continues.
  if (best.layout.audio) {
    channel_ = best.channel;
    channelDelta_ = best.channelDelta;
    audio_ = best.audio;
    entry.audioChannels = best.layout.channels;
  }
  return entry;
}

}  // namespace rar
