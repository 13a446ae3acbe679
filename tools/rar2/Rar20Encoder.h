// The RAR 2.0 compressor. It mirrors the decoder's whole state (window
// history, match history, tables and their previous lengths, audio
// predictors), so that solid entries can continue where the one before ended.
//
// Per entry it codes the data once as LZ77 and once as audio with 1 to 4
// channels, and keeps whichever is smaller. The coded symbols are cut into
// blocks, each with its own Huffman tables, wherever new tables pay for
// themselves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "archive/RarAudio.h"
#include "tools/rar2/LzParser.h"
#include "tools/rar2/MatchHistory.h"
#include "tools/rar2/TableWriter.h"

namespace rar {

class CRar20Encoder {
 public:
  explicit CRar20Encoder(int level);  // 1 (fastest) .. 5 (best)
  ~CRar20Encoder();

  struct Entry {
    std::vector<std::uint8_t> packed;
    bool solid = false;          // continues the state before: the header's solid flag
    unsigned audioChannels = 0;  // 0: coded as LZ77
  };

  // Codes one entry. With `solid` the entry continues the state of the entry
  // coded before, when there is one with tables; otherwise the state starts
  // afresh. An empty entry codes to no bytes and leaves the state alone.
  Entry EncodeEntry(const std::uint8_t* data, std::size_t size, bool solid);

 private:
  struct Op;  // a symbol of one of the tables, or raw extra bits
  struct Plan;

  void Reset();
  Plan PlanLz(std::size_t start, std::size_t end);
  Plan PlanAudio(const std::uint8_t* data, std::size_t size, unsigned channels);
  void Segment(Plan& plan) const;
  std::vector<std::uint8_t> Emit(const Plan& plan, bool continueStream);

  int level_;
  std::unique_ptr<LzParser> parser_;
  std::vector<std::uint8_t> window_;  // every byte of the solid stream so far
  MatchHistory history_;
  PrevLengths prev_{};
  bool haveTables_ = false;
  TableLayout layout_;
  std::vector<std::uint8_t> lengths_;  // the current tables, layout_.Size() entries
  unsigned channel_ = 0;
  std::int32_t channelDelta_ = 0;
  std::array<RarAudioChannel, kMaxChannels> audio_{};
};

}  // namespace rar
