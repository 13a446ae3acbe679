/*
 * Tells a file that cannot be opened from one that opens, without looking at what is in it.
 */
#include "host/ArchiveProblem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string DescribeUnreadableArchive(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return path + " could not be opened: " + std::strerror(errno);
  std::fclose(file);
  return path + " is damaged or not an archive: no file could be listed in it";
}
