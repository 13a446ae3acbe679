// Where an archive entry goes when extracted into a directory: the entry's
// path (`\` or `/` separated) below that directory, never outside it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rar {

// The output path of `entryName` under `dir`, or nothing for a name that
// could leave it: an absolute path, a drive letter, a `..` part, an empty
// name. Empty and `.` parts are dropped.
std::optional<std::filesystem::path> OutputPath(const std::filesystem::path& dir, const std::string& entryName);

}  // namespace rar
