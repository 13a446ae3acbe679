/*
 * Lists an archive's directory once, then loads each requested file by having the reader walk the
 * archive at the kept path again. OpenArchive has to come first, since it sets the allocation
 * functions and fills the directory that FileExists and the size message search. A loaded buffer
 * comes from the allocator of the chosen mode.
 */
#include "archive/RarLoader.h"

#include <cstdio>
#include <cstdlib>

namespace {

void* HeapBlock(std::size_t bytes) { return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes); }
void FreeHeapBlock(void* block) { HeapFree(GetProcessHeap(), 0, block); }

constexpr std::size_t kMaxPathSize = 255;

// The _stricmp rule: ASCII letters compared without case, nothing else folded.
bool EqualIgnoringCase(const char* a, const char* b) {
  auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; };
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b))) return false;
  // At least one string has ended here; they are equal only if both have, so "a" and "ab" differ.
  return *a == *b;
}

}  // namespace

bool CRarLoader::OpenArchive(const std::string& path, int memoryMode) {
  archivePath_ = path;
  if (memoryMode == kModeProcessHeap) {
    reader_.SetMemoryFunctions(HeapBlock, FreeHeapBlock);
  } else if (memoryMode == kModeCRuntime) {
    reader_.SetMemoryFunctions(std::malloc, std::free);
  } else {
    reader_.SetMemoryFunctions(nullptr, nullptr);  // no such mode: nothing can be loaded
    return false;
  }
  // A longer path would not fit the reader's path field; it opens nothing.
  if (path.size() > kMaxPathSize) {
    // An empty path opens nothing, but the call still clears entries listed from an earlier
    // archive.
    reader_.ListDirectory("");
    return false;
  }
  return reader_.ListDirectory(path.c_str()) > 0;
}

bool CRarLoader::LoadFile(const std::string& name, BYTE*& data, DWORD& size) {
  data = nullptr;
  size = 0;
  // OpenArchive keeps a path even when it refuses it, so the length is tested again.
  if (name.size() > rar::kMaxNameSize || archivePath_.size() > kMaxPathSize) return false;
  if (reader_.ExtractFile(data, size, name.c_str(), archivePath_.c_str(), nullptr)) return true;
  for (const RarDirEntry& entry : reader_.Directory()) {
    if (!CRarReader::NamesMatch(name.c_str(), entry.name.c_str())) continue;
    if (entry.unpackedSize > CRarReader::kMaxEntrySize)
      std::fprintf(stderr, "%s: %s unpacks to %u bytes, more than the %u one file may take; not loaded\n",
                   archivePath_.c_str(), entry.name.c_str(), entry.unpackedSize, CRarReader::kMaxEntrySize);
    // ExtractFile tries only the first entry that matches, so later duplicates have no bearing.
    break;
  }
  return false;
}

bool CRarLoader::FileExists(const std::string& name) {
  for (const RarDirEntry& entry : reader_.Directory())
    if (EqualIgnoringCase(name.c_str(), entry.name.c_str())) return true;
  return false;
}
