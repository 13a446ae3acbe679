// CRarLoader: the file loader over one RAR archive, the only implementation of
// CFileLoader. Every LoadFile opens the archive anew; nothing is cached.
#pragma once

#include <string>

#include "archive/RarReader.h"
#include "sdk/FileLoader.h"

class CRarLoader final : public CFileLoader {
 public:
  // Memory modes of OpenArchive: where loaded buffers come from and go back to.
  static constexpr int kModeProcessHeap = 0;  // HeapAlloc (zero-filled) / HeapFree on the process heap
  static constexpr int kModeCRuntime = 1;     // malloc / free

  CRarLoader() = default;
  ~CRarLoader() = default;

  // Reads the directory of the archive at `path` (at most 255 bytes). True when
  // it lists at least one entry.
  bool OpenArchive(const std::string& path, int memoryMode);

  // Matches names case-insensitively, with `\`, `/` and `_` as one character.
  // An entry too large to load is refused with a message on stderr.
  bool LoadFile(const std::string& name, BYTE*& data, DWORD& size) override;
  // Matches names case-insensitively only; `\` and `/` differ here.
  bool FileExists(const std::string& name) override;

  const CRarReader& Reader() const { return reader_; }

 private:
  std::string archivePath_;
  CRarReader reader_;
};
