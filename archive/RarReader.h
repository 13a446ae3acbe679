// CRarReader: reads RAR 2.x archives (marker, main header, file headers,
// stored and RAR 2.0-compressed entries) from a file on disk.
//
// Each operation opens the archive, walks its blocks from the start and closes
// it again; nothing stays open or cached between operations. The reader does
// not decrypt: an encrypted entry asked for with a password fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "archive/RarUnpack.h"

// One file entry of the directory, as its header stores it.
struct RarDirEntry {
  std::string name;  // up to 259 bytes, up to the first zero byte
  std::uint16_t nameSize = 0;
  std::uint32_t packedSize = 0;
  std::uint32_t unpackedSize = 0;
  std::uint8_t hostSystem = 0;
  std::uint32_t fileCrc = 0;
  std::uint32_t fileTime = 0;
  std::uint8_t unpackVersion = 0;
  std::uint8_t method = 0;
  std::uint32_t attributes = 0;
  std::uint16_t flags = 0;  // HEAD_FLAGS

  // A folder, as archivers store the folders they pack: no data to extract.
  bool IsDirectory() const { return (flags & rar::kFileDictionaryBits) == rar::kFileDirectory; }
};

// The allocation and release functions of a memory mode. Every block the
// reader allocates (window, output buffers) comes from them.
using RarAllocFn = void* (*)(std::size_t bytes);
using RarFreeFn = void (*)(void* block);

class CRarReader {
 public:
  // The most one entry may unpack to: many times the largest picture a show
  // holds, and a small part of any machine's memory. A header that claims
  // more is refused before anything is allocated.
  static constexpr std::uint32_t kMaxEntrySize = 128u << 20;

  CRarReader();
  ~CRarReader();
  CRarReader(const CRarReader&) = delete;
  CRarReader& operator=(const CRarReader&) = delete;

  void SetMemoryFunctions(RarAllocFn alloc, RarFreeFn release) {
    alloc_ = alloc;
    release_ = release;
  }

  // Rebuilds the directory from the archive at `path`; returns the number of
  // file entries listed (0 for a missing or unrecognised file).
  int ListDirectory(const char* path);
  const std::vector<RarDirEntry>& Directory() const { return directory_; }

  // Unpacks the first entry whose name matches `name` (case folded, with `\`,
  // `/` and `_` alike) into a new buffer of exactly its size, checked against
  // its CRC-32. On failure data is null, size 0 and nothing stays allocated;
  // an entry over kMaxEntrySize fails.
  bool ExtractFile(BYTE*& data, DWORD& size, const char* name, const char* path, const char* password);

  // Delivers up to `count` packed bytes of the current entry.
  DWORD ReadPacked(BYTE* buffer, DWORD count);

  // The name comparison of ExtractFile.
  static bool NamesMatch(const char* requested, const char* stored);

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  using File = std::unique_ptr<std::FILE, FileCloser>;
  // The fixed part of a file header and the name that follows it.
  struct FileHeader {
    std::uint8_t bytes[rar::kFileHeaderSize];
    std::string name;
    std::uint16_t nameSize;
  };
  class Block;

  bool OpenArchive(const char* path);
  bool NextFileHeader(FileHeader& header);
  bool ExtractNamed(const char* name, bool withPassword, BYTE*& data, DWORD& size);
  bool ExtractEntry(const FileHeader& header, std::uint8_t* window, bool found, Block& output, DWORD& size);
  std::uint64_t PackedBytesAvailable(std::uint32_t packSize) const;

  RarAllocFn alloc_ = nullptr;
  RarFreeFn release_ = nullptr;
  std::vector<RarDirEntry> directory_;
  File file_;
  std::int64_t fileSize_ = 0;
  bool solidArchive_ = false;
  std::int64_t blockPos_ = 0, nextBlockPos_ = 0;
  std::uint32_t packedLeft_ = 0;
  std::unique_ptr<rar::CRarUnpacker> unpacker_;
};
