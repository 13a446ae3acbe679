/*
 * Lists the archive, then extracts the entries by name in input order and compares sizes and
 * bytes, stopping at the first failure.
 */
#include "tools/rar2/Verify.h"

#include <cstdlib>
#include <cstring>

#include "archive/RarReader.h"

namespace rar {

std::string VerifyArchive(const std::string& path, const std::vector<ArchiveInput>& inputs) {
  CRarReader reader;
  reader.SetMemoryFunctions(std::malloc, std::free);
  if (reader.ListDirectory(path.c_str()) != static_cast<int>(inputs.size()) && !inputs.empty())
    return "the archive does not list every entry";
  for (const ArchiveInput& in : inputs) {
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!reader.ExtractFile(data, size, in.name.c_str(), path.c_str(), nullptr)) return in.name + ": does not extract";
    // Comparing sizes first keeps memcmp inside both buffers; empty entries skip it, as their
    // pointers may be null.
    const bool same = size == in.data.size() && (size == 0 || std::memcmp(data, in.data.data(), size) == 0);
    std::free(data);
    if (!same) return in.name + ": extracts to other bytes";
  }
  return {};
}

}  // namespace rar
