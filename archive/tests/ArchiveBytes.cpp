/*
 * Builds RAR archives in memory for tests and puts them on disk. Fields are appended in order to
 * one growing byte vector, low byte first, and header CRC fields stay zero. Sizes, CRCs and flags
 * of an entry are copied as given, so a test can make a header disagree with its data.
 */
#include "archive/tests/ArchiveBytes.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

#include "archive/Crc32.h"

namespace rartest {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

TestEntry Stored(const std::string& name, const std::vector<std::uint8_t>& data) {
  TestEntry e;
  e.name = name;
  e.packed = data;
  e.unpSize = static_cast<std::uint32_t>(data.size());
  e.crc = rar::Crc32(data.data(), data.size());
  return e;
}

std::vector<std::uint8_t> BlockHeader(std::uint8_t type, std::uint16_t flags, std::uint16_t size,
                                      std::uint32_t addSize) {
  std::vector<std::uint8_t> out;
  Put16(out, 0);
  out.push_back(type);
  Put16(out, flags);
  Put16(out, size);
  if (flags & 0x8000) Put32(out, addSize);
  // Pads with zeros up to `size` but never cuts: size 13 without ADD_SIZE adds 6 zeros to the 7
  // bytes written, while size 5 still yields 7 bytes with 5 in the size field.
  out.resize(std::max<std::size_t>(out.size(), size), 0);
  return out;
}

std::vector<std::uint8_t> ArchiveBytes(const std::vector<TestEntry>& entries, bool solid) {
  std::vector<std::uint8_t> out = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
  const std::vector<std::uint8_t> main = BlockHeader(0x73, solid ? 0x0008 : 0, 13);
  out.insert(out.end(), main.begin(), main.end());
  for (const TestEntry& e : entries) {
    Put16(out, 0);
    out.push_back(0x74);
    Put16(out, e.flags);
    // The fixed fields take 32 bytes, ADD_SIZE included whatever the flags say; a 5-byte name
    // gives 37.
    Put16(out, static_cast<std::uint32_t>(32 + e.name.size()));
    Put32(out, static_cast<std::uint32_t>(e.packed.size()));
    Put32(out, e.unpSize);
    out.push_back(2);  // HOST_OS
    Put32(out, e.crc);
    Put32(out, 0);  // FTIME
    out.push_back(e.unpVer);
    out.push_back(e.method);
    Put16(out, static_cast<std::uint32_t>(e.name.size()));
    Put32(out, e.attributes);
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.insert(out.end(), e.packed.begin(), e.packed.end());
  }
  return out;
}

TempFile::TempFile(const std::vector<std::uint8_t>& bytes) {
  // The process id separates parallel test processes, the atomic counter the objects within one.
  static std::atomic<int> counter{0};
  path_ = (std::filesystem::temp_directory_path() /
           ("zek-archive-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".rar"))
              .string();
  // The temporary stream closes at the end of this statement, so the bytes are flushed before the
  // constructor returns.
  std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

TempFile::~TempFile() { std::filesystem::remove(path_); }

}  // namespace rartest
