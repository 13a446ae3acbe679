/*
 * Reads whole files from below a root folder into vectors and passes them on as process-heap
 * buffers; LoadFile joins Read, which gets its path from PathOf, to HandOut, which copies the
 * bytes and can also serve bytes from elsewhere.
 */
#include "tools/common/DirectoryLoader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

std::string CDirectoryLoader::PathOf(const std::string& name) const {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  return root_ + "/" + path;
}

std::optional<std::vector<BYTE>> CDirectoryLoader::Read(const std::string& name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool CDirectoryLoader::HandOut(const std::vector<BYTE>& bytes, BYTE*& data, DWORD& size) {
  data = nullptr;
  size = 0;
  // An empty file still gets a one-byte buffer, so it counts as loaded, with size 0 and a non-null
  // pointer.
  auto* buffer = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, std::max<std::size_t>(bytes.size(), 1)));
  if (buffer == nullptr) return false;
  std::memcpy(buffer, bytes.data(), bytes.size());
  data = buffer;
  size = static_cast<DWORD>(bytes.size());
  return true;
}

bool CDirectoryLoader::LoadFile(const std::string& name, BYTE*& data, DWORD& size) {
  data = nullptr;
  size = 0;
  const auto bytes = Read(name);
  return bytes && HandOut(*bytes, data, size);
}

bool CDirectoryLoader::FileExists(const std::string& name) {
  return std::ifstream(PathOf(name)).good();
}
