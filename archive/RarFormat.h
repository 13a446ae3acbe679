// The RAR 2.x container layout and the constant tables of the RAR 2.0
// compression, shared by the reader, the decompressor and the archive tool.
//
// Container: a 7-byte marker at offset 0, a main header, then blocks. Every
// block starts with HEAD_CRC (2), HEAD_TYPE (1), HEAD_FLAGS (2), HEAD_SIZE (2);
// with flag 0x8000 a 32-bit ADD_SIZE follows at offset 7 and counts data after
// the header. All numbers are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace rar {

inline constexpr std::size_t kMarkerSize = 7;
inline constexpr std::array<std::uint8_t, kMarkerSize> kMarker = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
inline constexpr std::array<std::uint8_t, kMarkerSize> kMarkerOld = {'T', 'a', 'v', 'r', 'o', 'K', '!'};

inline constexpr std::size_t kMainHeaderSize = 13;  // CRC, type, flags, size, RESERVED1 (2), RESERVED2 (4)
inline constexpr std::size_t kBlockHeaderSize = 7;
inline constexpr std::size_t kFileHeaderSize = 32;  // the fixed part, before FILE_NAME
inline constexpr std::size_t kMaxNameSize = 259;    // longer stored names are cut

inline constexpr std::uint8_t kTypeMain = 0x73;
inline constexpr std::uint8_t kTypeFile = 0x74;
inline constexpr std::uint8_t kTypeSubBlock = 0x77;  // ends the walk

inline constexpr std::uint16_t kMainSolid = 0x0008;
inline constexpr std::uint16_t kFileEncrypted = 0x0004;
inline constexpr std::uint16_t kFileSolid = 0x0010;  // continues the previous entry's decoder state
inline constexpr std::uint16_t kFileDictionary1M = 0x0080;  // dictionary-size bits 5..7 = 4: 1 MB
inline constexpr std::uint16_t kFileDictionaryBits = 0x00E0;
inline constexpr std::uint16_t kFileDirectory = 0x00E0;     // all three dictionary bits: a directory entry
inline constexpr std::uint16_t kLongBlock = 0x8000;  // ADD_SIZE / PACK_SIZE present

inline constexpr std::uint8_t kMethodStored = 0x30;
inline constexpr std::uint8_t kMinUnpackVersion = 13;
inline constexpr std::uint8_t kMaxUnpackVersion = 20;

// File header field offsets (the fixed 32 bytes).
namespace file_field {
inline constexpr std::size_t kPackSize = 7, kUnpSize = 11, kHostOs = 15, kFileCrc = 16, kFileTime = 20,
                             kUnpVer = 24, kMethod = 25, kNameSize = 26, kAttr = 28;
}

// The decompressor: a 1 MB window addressed with a mask.
inline constexpr std::uint32_t kWindowSize = 1u << 20;
inline constexpr std::uint32_t kWindowMask = kWindowSize - 1;

// Main-table symbols: 0..255 literals, then the match kinds.
inline constexpr unsigned kSymRepeatLast = 256;  // last length, last distance
inline constexpr unsigned kSymOldDist = 257;     // 257..260: one of the four old distances
inline constexpr unsigned kSymShortDist = 261;   // 261..268: length 2, distance 1..256
inline constexpr unsigned kSymNewTables = 269;   // read tables
inline constexpr unsigned kSymLongMatch = 270;   // 270..297: length code, then a distance symbol
inline constexpr unsigned kAudioNewTables = 256; // in each audio channel's table

inline constexpr unsigned kMainSymbols = 298, kDistSymbols = 48, kRepSymbols = 28, kPreSymbols = 19;
inline constexpr unsigned kAudioSymbols = 257, kMaxChannels = 4;
inline constexpr unsigned kLzTableSize = kMainSymbols + kDistSymbols + kRepSymbols;  // 374
inline constexpr unsigned kMaxTableSize = kAudioSymbols * kMaxChannels;              // 1028
inline constexpr unsigned kMaxCodeLength = 15;
inline constexpr unsigned kMaxMatchLength = 260;

// Distance thresholds that lengthen a match (the coded length is shorter by
// one per threshold reached).
inline constexpr std::uint32_t kDistBonus1 = 0x101;  // only for the old-distance kinds
inline constexpr std::uint32_t kDistBonus2 = 0x2000;
inline constexpr std::uint32_t kDistBonus3 = 0x40000;

inline constexpr std::array<std::uint8_t, 28> kLengthBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,
                                                             2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
inline constexpr std::array<std::uint8_t, 48> kDistBits = {0,  0,  0,  0,  1,  1,  2,  2,  3,  3,  4,  4,
                                                           5,  5,  6,  6,  7,  7,  8,  8,  9,  9,  10, 10,
                                                           11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16,
                                                           16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};
inline constexpr std::array<std::uint8_t, 8> kShortBits = {2, 2, 3, 4, 5, 6, 6, 6};
inline constexpr std::array<std::uint32_t, 8> kShortBase = {0, 4, 8, 16, 32, 64, 128, 192};

// Every base table follows one rule: entry 0 is 0, entry k is entry k-1 plus
// 2^(extra bits of entry k-1).
template <std::size_t N>
constexpr std::array<std::uint32_t, N> BasesFromBits(const std::array<std::uint8_t, N>& bits) {
  std::array<std::uint32_t, N> base{};
  for (std::size_t k = 1; k < N; ++k) base[k] = base[k - 1] + (1u << bits[k - 1]);
  return base;
}
inline constexpr std::array<std::uint32_t, 28> kLengthBase = BasesFromBits(kLengthBits);
inline constexpr std::array<std::uint32_t, 48> kDistBase = BasesFromBits(kDistBits);

static_assert(kLengthBase[8] == 8 && kLengthBase[27] == 224);
static_assert(kDistBase[4] == 4 && kDistBase[36] == 262144 && kDistBase[47] == 983040);
static_assert(kDistBase[47] + (1u << kDistBits[47]) == kWindowSize, "distances reach the whole window");
static_assert(BasesFromBits(kShortBits) == kShortBase);
static_assert(kLengthBase[27] + (1u << kLengthBits[27]) == 256, "length codes cover 0..255");

// Little-endian field access on raw header bytes.
inline std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace rar
