#include "archive/RarReader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "archive/Crc32.h"

using namespace rar;

// A block from the reader's allocation function, released by its release
// function unless handed on.
class CRarReader::Block {
 public:
  Block(RarFreeFn release) : release_(release) {}
  ~Block() {
    if (ptr_ != nullptr) release_(ptr_);
  }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  bool Allocate(RarAllocFn alloc, std::size_t bytes) {
    ptr_ = static_cast<BYTE*>(alloc(std::max<std::size_t>(bytes, 1)));  // a 0-byte entry still gets a buffer
    return ptr_ != nullptr;
  }
  BYTE* get() const { return ptr_; }
  BYTE* release() { return std::exchange(ptr_, nullptr); }

 private:
  RarFreeFn release_;
  BYTE* ptr_ = nullptr;
};

CRarReader::CRarReader() : unpacker_(std::make_unique<CRarUnpacker>()) {}
CRarReader::~CRarReader() = default;

// Accepts a file that starts with either marker and a full main header, and
// leaves the file at the first block after the main header. A file without a
// marker is refused at once.
bool CRarReader::OpenArchive(const char* path) {
  file_.reset(std::fopen(path, "rb"));
  if (!file_) return false;
  if (std::fseek(file_.get(), 0, SEEK_END) != 0) return false;
  fileSize_ = std::ftell(file_.get());
  std::rewind(file_.get());
  std::uint8_t marker[kMarkerSize];
  if (std::fread(marker, 1, kMarkerSize, file_.get()) != kMarkerSize) return false;
  if (std::memcmp(marker, kMarker.data(), kMarkerSize) != 0 && std::memcmp(marker, kMarkerOld.data(), kMarkerSize) != 0)
    return false;
  std::uint8_t main[kMainHeaderSize];
  if (std::fread(main, 1, kMainHeaderSize, file_.get()) != kMainHeaderSize) return false;
  solidArchive_ = (Get16(main + 3) & kMainSolid) != 0;
  // HEAD_SIZE - 13 more bytes belong to the main header (an archive comment).
  const long rest = static_cast<long>(Get16(main + 5)) - static_cast<long>(kMainHeaderSize);
  return std::fseek(file_.get(), rest, SEEK_CUR) == 0;
}

// Steps block by block to the next file header. The walk ends at the end of
// the file, at a header cut short, at a HEAD_SIZE below 7, at a next block
// that does not lie beyond the current one, and at a sub-block (0x77).
bool CRarReader::NextFileHeader(FileHeader& header) {
  std::size_t got = 0;
  for (;;) {
    blockPos_ = std::ftell(file_.get());
    got = std::fread(header.bytes, 1, kFileHeaderSize, file_.get());
    if (got < kBlockHeaderSize) return false;
    const std::uint8_t type = header.bytes[2];
    const std::uint16_t flags = Get16(header.bytes + 3);
    const std::uint16_t headSize = Get16(header.bytes + 5);
    if (headSize < kBlockHeaderSize) return false;
    std::int64_t next = blockPos_ + headSize;
    if (flags & kLongBlock) {
      if (got < kBlockHeaderSize + 4) return false;
      next += Get32(header.bytes + 7);
    }
    if (next <= blockPos_ || next > INT32_MAX) return false;
    nextBlockPos_ = next;
    if (type == kTypeSubBlock) return false;
    if (type == kTypeFile) break;
    if (std::fseek(file_.get(), static_cast<long>(nextBlockPos_), SEEK_SET) != 0) return false;
  }
  if (got < kFileHeaderSize) return false;
  header.nameSize = std::min<std::uint16_t>(Get16(header.bytes + file_field::kNameSize), kMaxNameSize);
  char name[kMaxNameSize + 1] = {};
  if (std::fread(name, 1, header.nameSize, file_.get()) != header.nameSize) return false;
  header.name = name;  // up to the first zero byte
  return true;
}

int CRarReader::ListDirectory(const char* path) {
  directory_.clear();
  int count = 0;
  if (OpenArchive(path)) {
    FileHeader h;
    while (NextFileHeader(h)) {
      const std::uint8_t* b = h.bytes;
      directory_.push_back({h.name, h.nameSize, Get32(b + file_field::kPackSize), Get32(b + file_field::kUnpSize),
                            b[file_field::kHostOs], Get32(b + file_field::kFileCrc),
                            Get32(b + file_field::kFileTime), b[file_field::kUnpVer], b[file_field::kMethod],
                            Get32(b + file_field::kAttr), Get16(b + 3)});
      ++count;
      if (std::fseek(file_.get(), static_cast<long>(nextBlockPos_), SEEK_SET) != 0) break;
    }
  }
  file_.reset();
  return count;
}

bool CRarReader::NamesMatch(const char* requested, const char* stored) {
  auto fold = [](unsigned char c) -> unsigned char {
    if (c == '\\' || c == '/') return '_';
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
  };
  const std::size_t a = strnlen(requested, 512), b = strnlen(stored, 512);
  if (a != b) return false;
  for (std::size_t i = 0; i < a; ++i)
    if (fold(static_cast<unsigned char>(requested[i])) != fold(static_cast<unsigned char>(stored[i]))) return false;
  return true;
}

// The packed bytes of the current entry that the file can really deliver.
std::uint64_t CRarReader::PackedBytesAvailable(std::uint32_t packSize) const {
  const std::int64_t here = std::ftell(file_.get());
  const std::int64_t inFile = here >= 0 && fileSize_ > here ? fileSize_ - here : 0;
  return std::min<std::uint64_t>(packSize, static_cast<std::uint64_t>(inFile));
}

DWORD CRarReader::ReadPacked(BYTE* buffer, DWORD count) {
  if (count == 0 || !file_) return 0;
  const std::size_t got = std::fread(buffer, 1, std::min(count, packedLeft_), file_.get());
  packedLeft_ -= static_cast<DWORD>(got);
  return static_cast<DWORD>(got);
}

// Unpacks (or, for an entry that is only passed in a solid archive, decodes
// without output) the entry whose header was just read.
bool CRarReader::ExtractEntry(const FileHeader& header, std::uint8_t* window, bool found, Block& output,
                              DWORD& size) {
  const std::uint8_t* b = header.bytes;
  const std::uint8_t version = b[file_field::kUnpVer];
  if (version < kMinUnpackVersion || version > kMaxUnpackVersion) return false;
  packedLeft_ = Get32(b + file_field::kPackSize);
  const std::uint32_t unpSize = Get32(b + file_field::kUnpSize);
  if (b[file_field::kMethod] == kMethodStored) {
    if (found) size = ReadPacked(output.get(), unpSize);
  } else {
    const RarUnpackEntry entry{(Get16(b + 3) & kFileSolid) != 0, unpSize, packedLeft_};
    const CRarUnpacker::Sink sink = [&](const std::uint8_t* bytes, std::uint32_t count) {
      std::memcpy(output.get() + size, bytes, count);
      size += count;
    };
    unpacker_->Unpack(window, entry, [this](std::uint8_t* buf, std::uint32_t n) { return ReadPacked(buf, n); },
                      found ? &sink : nullptr);
  }
  return true;
}

bool CRarReader::ExtractFile(BYTE*& data, DWORD& size, const char* name, const char* path, const char* password) {
  data = nullptr;
  size = 0;
  if (alloc_ == nullptr || release_ == nullptr || std::strlen(name) > kMaxNameSize) return false;
  // The RAR 2.0 cipher is not part of this reader; without a password an
  // encrypted entry is read as it is stored and fails its CRC check.
  const bool withPassword = password != nullptr && password[0] != '\0';
  const bool ok = OpenArchive(path) && ExtractNamed(name, withPassword, data, size);
  file_.reset();
  if (!ok) {
    data = nullptr;
    size = 0;
  }
  return ok;
}

bool CRarReader::ExtractNamed(const char* name, bool withPassword, BYTE*& data, DWORD& size) {
  Block window(release_);
  if (!window.Allocate(alloc_, kWindowSize)) return false;
  unpacker_->BeginExtraction();
  FileHeader header;
  while (NextFileHeader(header)) {
    const bool found = NamesMatch(name, header.name.c_str());
    const std::uint8_t* b = header.bytes;
    const std::uint32_t unpSize = Get32(b + file_field::kUnpSize);
    Block output(release_);
    if (found) {
      // An entry can never unpack to more than its packed bits allow; refusing
      // larger sizes keeps a damaged header from claiming gigabytes.
      const bool stored = b[file_field::kMethod] == kMethodStored;
      const std::uint64_t avail = PackedBytesAvailable(Get32(b + file_field::kPackSize));
      const std::uint64_t most = stored ? avail : (avail * 8 + 1) * kMaxMatchLength;
      if (unpSize > most || unpSize > kMaxEntrySize || !output.Allocate(alloc_, unpSize)) return false;
      size = 0;
    }
    if (solidArchive_ || found) {
      if (withPassword && (Get16(b + 3) & kFileEncrypted) && b[file_field::kUnpVer] >= 20) return false;
      if (!ExtractEntry(header, window.get(), found, output, size)) return false;
      if (found && (size != unpSize || Crc32(output.get(), unpSize) != Get32(b + file_field::kFileCrc)))
        return false;
    }
    if (found) {
      data = output.release();
      return true;
    }
    if (std::fseek(file_.get(), static_cast<long>(nextBlockPos_), SEEK_SET) != 0) return false;
  }
  return false;
}
