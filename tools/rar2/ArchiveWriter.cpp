/*
 * Assembles an archive in one growing byte vector: the marker, a main header, then a file header
 * and body per input, in input order. Each header is appended with a zero checksum, which
 * SetHeadCrc fills in once the other fields are there. BuildArchive runs one encoder over the
 * inputs, so in solid mode a compressed entry depends on the compressed entries before it.
 */
#include "tools/rar2/ArchiveWriter.h"

#include <algorithm>
#include <ctime>

#include "archive/Crc32.h"
#include "archive/RarFormat.h"
#include "tools/rar2/Rar20Encoder.h"

namespace rar {
namespace {

constexpr std::uint8_t kHostWin32 = 2;
constexpr std::uint8_t kUnpackVersion = 20;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// HEAD_CRC: the low 16 bits of the CRC-32 of the header from HEAD_TYPE on.
void SetHeadCrc(std::vector<std::uint8_t>& out, std::size_t headerStart, std::size_t headerEnd) {
  // The two checksum bytes at headerStart are left out of the sum. This must run after the last
  // header field is appended, as a field changed later would no longer match.
  const std::uint32_t crc = Crc32(out.data() + headerStart + 2, headerEnd - headerStart - 2);
  out[headerStart] = static_cast<std::uint8_t>(crc);
  out[headerStart + 1] = static_cast<std::uint8_t>(crc >> 8);
}

void WriteMainHeader(std::vector<std::uint8_t>& out, bool solid) {
  const std::size_t start = out.size();
  Put16(out, 0);
  out.push_back(kTypeMain);
  Put16(out, solid ? kMainSolid : 0);
  Put16(out, kMainHeaderSize);
  Put16(out, 0);  // RESERVED1
  Put32(out, 0);  // RESERVED2
  SetHeadCrc(out, start, out.size());
}

void WriteFileHeader(std::vector<std::uint8_t>& out, const ArchiveInput& in, std::uint32_t packSize,
                     std::uint8_t method, bool solid) {
  const std::size_t start = out.size();
  Put16(out, 0);
  out.push_back(kTypeFile);
  Put16(out, kLongBlock | kFileDictionary1M | (solid ? kFileSolid : 0));
  // The size covers the name as well as the fixed fields, so it has to agree with the name length
  // written further down.
  Put16(out, static_cast<std::uint32_t>(kFileHeaderSize + in.name.size()));
  Put32(out, packSize);
  Put32(out, static_cast<std::uint32_t>(in.data.size()));
  out.push_back(kHostWin32);
  Put32(out, Crc32(in.data.data(), in.data.size()));
  Put32(out, in.dosTime);
  out.push_back(kUnpackVersion);
  out.push_back(method);
  Put16(out, static_cast<std::uint32_t>(in.name.size()));
  Put32(out, in.attributes);
  out.insert(out.end(), in.name.begin(), in.name.end());
  SetHeadCrc(out, start, out.size());
}

}  // namespace

std::vector<std::uint8_t> BuildArchive(const std::vector<ArchiveInput>& inputs, const PackOptions& options,
                                       std::vector<PackedEntry>* report) {
  std::vector<std::uint8_t> out(kMarker.begin(), kMarker.end());
  const bool compress = options.level > 0;
  WriteMainHeader(out, options.solid && compress);
  // Level 0 is raised to 1 only to construct the encoder, which then codes nothing.
  CRar20Encoder encoder(std::clamp(options.level, 1, 5));
  for (const ArchiveInput& in : inputs) {
    CRar20Encoder::Entry coded;
    // An empty input bypasses the encoder, so `coded` keeps its defaults and the solid state is
    // untouched.
    if (compress && !in.data.empty()) coded = encoder.EncodeEntry(in.data.data(), in.data.size(), options.solid);
    // Store what does not shrink, unless a later solid entry builds on it
    // (stored bytes never enter the decoder's window). Empty entries are
    // always stored.
    const bool store = !compress || in.data.empty() || (!options.solid && coded.packed.size() >= in.data.size());
    const std::uint8_t method = store ? kMethodStored : static_cast<std::uint8_t>(kMethodStored + options.level);
    const std::vector<std::uint8_t>& body = store ? in.data : coded.packed;
    // The first compressed entry of a solid archive is not flagged solid, because the encoder has
    // no tables to continue yet.
    const bool solid = !store && coded.solid;
    WriteFileHeader(out, in, static_cast<std::uint32_t>(body.size()), method, solid);
    out.insert(out.end(), body.begin(), body.end());
    if (report != nullptr)
      report->push_back({static_cast<std::uint32_t>(body.size()), method, solid, store ? 0 : coded.audioChannels});
  }
  return out;
}

std::uint32_t DosTime(std::int64_t unixTime) {
  const std::time_t t = static_cast<std::time_t>(unixTime);
  std::tm local{};
  localtime_r(&t, &local);
  // Only the year is clamped: 1 June 1975 becomes 1 June 1980. The year field counts from 1980 in
  // 7 bits, hence the upper end of 2107.
  const int year = std::clamp(local.tm_year + 1900, 1980, 2107);
  // tm_mon counts from 0 but the month field from 1. Seconds are halved to fit 5 bits, so 59 is
  // stored as 29 and reads back as 58.
  return static_cast<std::uint32_t>(year - 1980) << 25 | static_cast<std::uint32_t>(local.tm_mon + 1) << 21 |
         static_cast<std::uint32_t>(local.tm_mday) << 16 | static_cast<std::uint32_t>(local.tm_hour) << 11 |
         static_cast<std::uint32_t>(local.tm_min) << 5 | static_cast<std::uint32_t>(local.tm_sec / 2);
}

std::string CheckEntryName(const std::string& name) {
  if (name.empty()) return "empty name";
  if (name.size() > kMaxNameSize) return "name longer than 259 bytes";
  if (name.find('\0') != std::string::npos) return "name holds a zero byte";
  return {};
}

}  // namespace rar
