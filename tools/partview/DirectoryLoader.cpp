/*
 * Loads a file below the root folder in one step: PathOf turns the archive name into a disk path,
 * and LoadFile reads everything into a vector before copying it to a process-heap buffer.
 */
#include "tools/partview/DirectoryLoader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

std::string CDirectoryLoader::PathOf(const std::string& name) const {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  return root_ + "/" + path;
}

bool CDirectoryLoader::LoadFile(const std::string& name, BYTE*& data, DWORD& size) {
  // Cleared first, so each failing return leaves null and 0 behind.
  data = nullptr;
  size = 0;
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) return false;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto* buffer = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, std::max<std::size_t>(bytes.size(), 1)));
  if (buffer == nullptr) return false;
  std::memcpy(buffer, bytes.data(), bytes.size());
  data = buffer;
  size = static_cast<DWORD>(bytes.size());
  return true;
}

bool CDirectoryLoader::FileExists(const std::string& name) {
  return std::ifstream(PathOf(name)).good();
}
