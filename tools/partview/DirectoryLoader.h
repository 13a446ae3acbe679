// A file loader over a folder of the disk: archive names with '\' are looked
// up with '/' below the folder. Buffers come from the process heap, as the
// archive loader's do.
#pragma once

#include <string>

#include "sdk/FileLoader.h"

class CDirectoryLoader final : public CFileLoader {
 public:
  explicit CDirectoryLoader(std::string root) : root_(std::move(root)) {}
  bool LoadFile(const std::string& name, BYTE*& data, DWORD& size) override;
  bool FileExists(const std::string& name) override;

 private:
  std::string PathOf(const std::string& name) const;
  std::string root_;
};
