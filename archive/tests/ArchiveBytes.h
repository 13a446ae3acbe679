// Test helpers: archives assembled byte by byte, written to temporary files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rartest {

struct TestEntry {
  std::string name;
  std::vector<std::uint8_t> packed;  // the bytes after the header
  std::uint32_t unpSize = 0;
  std::uint32_t crc = 0;        // FILE_CRC
  std::uint8_t method = 0x30;   // stored
  std::uint16_t flags = 0x8000; // ADD_SIZE present; 0x0010 solid, 0x0004 encrypted
  std::uint8_t unpVer = 20;
  std::uint32_t attributes = 0x20;  // 0x10: a folder
};

// A stored entry holding `data`.
TestEntry Stored(const std::string& name, const std::vector<std::uint8_t>& data);

// Marker, main header (solid flag when asked), then each entry's header and data.
std::vector<std::uint8_t> ArchiveBytes(const std::vector<TestEntry>& entries, bool solid = false);

// A little-endian block header of `size` bytes: CRC 0, type, flags, size, and
// ADD_SIZE when flags has 0x8000.
std::vector<std::uint8_t> BlockHeader(std::uint8_t type, std::uint16_t flags, std::uint16_t size,
                                      std::uint32_t addSize = 0);

// A file in the test's temporary folder, removed with the object.
class TempFile {
 public:
  explicit TempFile(const std::vector<std::uint8_t>& bytes);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace rartest
