/*
 * Builds the path part by part and gives up on the whole name when a part could lead elsewhere.
 */
#include "tools/rar2/OutputPath.h"

namespace rar {

std::optional<std::filesystem::path> OutputPath(const std::filesystem::path& dir, const std::string& entryName) {
  if (entryName.empty() || entryName[0] == '\\' || entryName[0] == '/') return std::nullopt;
  if (entryName.size() >= 2 && entryName[1] == ':') return std::nullopt;
  std::filesystem::path out = dir;
  bool any = false;
  std::size_t begin = 0;
  // A begin equal to the size yields one last empty part, which is dropped: `a\.\b\` gives a/b
  // below `dir`.
  while (begin <= entryName.size()) {
    std::size_t end = entryName.find_first_of("\\/", begin);
    if (end == std::string::npos) end = entryName.size();
    const std::string part = entryName.substr(begin, end - begin);
    begin = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    out /= part;
    any = true;
  }
  if (!any) return std::nullopt;
  return out;
}

}  // namespace rar
