// Builds RAR 2.x archives: the marker, a main header and one file header per
// entry (UNP_VER 20, HEAD_CRC as the RAR program writes it), each followed by
// the entry's data, stored (METHOD 0x30) or RAR 2.0-compressed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rar {

struct ArchiveInput {
  std::string name;  // path inside the archive, directories separated by `\`
  std::vector<std::uint8_t> data;
  std::uint32_t dosTime = 0;
  std::uint32_t attributes = 0x20;  // "archive", as Windows sets it
};

struct PackOptions {
  int level = 3;       // 0 stores everything; 1 (fastest) .. 5 (best) compress
  bool solid = false;  // entries continue the compressor state of the entry before
};

struct PackedEntry {
  std::uint32_t packedSize;
  std::uint8_t method;
  bool solid;
  unsigned audioChannels;  // 0: LZ77 or stored
};

// The whole archive. `report`, when given, receives one record per entry.
std::vector<std::uint8_t> BuildArchive(const std::vector<ArchiveInput>& inputs, const PackOptions& options,
                                       std::vector<PackedEntry>* report = nullptr);

// The MS-DOS date and time of a Unix time, in local time (2-second steps,
// 1980 to 2107).
std::uint32_t DosTime(std::int64_t unixTime);

// An empty string when `name` can be stored: 1 to 259 bytes, no zero byte.
std::string CheckEntryName(const std::string& name);

}  // namespace rar
