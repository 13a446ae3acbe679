// A file loader over files held in memory, for tests: LoadFile hands out a
// copy on the process heap, as the archive loader does, and counts the
// buffers it handed out.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <windows.h>

#include "sdk/FileLoader.h"

class MemoryLoader final : public CFileLoader {
 public:
  std::map<std::string, std::vector<BYTE>> files;
  int handedOut = 0;

  bool LoadFile(const std::string& name, BYTE*& data, DWORD& size) override {
    data = nullptr;
    size = 0;
    const auto it = files.find(name);
    if (it == files.end()) return false;
    data = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, it->second.size()));
    if (!data) return false;
    std::memcpy(data, it->second.data(), it->second.size());
    size = static_cast<DWORD>(it->second.size());
    ++handedOut;
    return true;
  }
  bool FileExists(const std::string& name) override { return files.count(name) != 0; }
};

// An uncompressed 32-bit TGA file (image type 2, top-left origin, 8 alpha
// bits) of 0xAARRGGBB pixels, rows top-down.
inline std::vector<BYTE> MakeTga(int width, int height, const std::vector<DWORD>& pixels) {
  std::vector<BYTE> file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            static_cast<BYTE>(width), static_cast<BYTE>(width >> 8),
                            static_cast<BYTE>(height), static_cast<BYTE>(height >> 8), 32, 0x28};
  for (const DWORD p : pixels)
    for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<BYTE>(p >> shift));
  return file;
}
