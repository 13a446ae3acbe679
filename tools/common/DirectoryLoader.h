// A file loader over a folder of the disk: archive names with '\' are looked
// up with '/' below the folder. Buffers come from the process heap, as the
// archive loader's do.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/FileLoader.h"

class CDirectoryLoader final : public CFileLoader {
 public:
  explicit CDirectoryLoader(std::string root) : root_(std::move(root)) {}
  bool LoadFile(const std::string& name, BYTE*& data, DWORD& size) override;
  bool FileExists(const std::string& name) override;

  // The bytes of the archive name's file, or none when it cannot be read.
  std::optional<std::vector<BYTE>> Read(const std::string& name) const;
  // Hands `bytes` out as LoadFile does.
  static bool HandOut(const std::vector<BYTE>& bytes, BYTE*& data, DWORD& size);

 private:
  std::string PathOf(const std::string& name) const;
  std::string root_;
};
