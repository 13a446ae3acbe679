// `rar2 extract`: entries of an archive written below a directory, folders
// as folders, each failure said on its own line and the rest extracted.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace rar {

// Writes `size` bytes to `path`, replacing what was there.
bool WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);

// Extracts the entries called `names` (every entry when empty) from
// `archive` into `dir`, messages to `messages`. Returns the number of
// entries that failed (missing, damaged, refused or not writable).
int ExtractArchive(const std::string& archive, const std::filesystem::path& dir,
                   std::vector<std::string> names, std::FILE* messages);

}  // namespace rar
