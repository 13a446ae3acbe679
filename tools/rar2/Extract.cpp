#include "tools/rar2/Extract.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "archive/RarReader.h"
#include "tools/rar2/OutputPath.h"

namespace fs = std::filesystem;

namespace rar {
namespace {

// The longest name one folder entry may have on this system.
constexpr std::size_t kMaxPartSize = NAME_MAX;

// Why `target` (below `dir`) cannot be written, or an empty string. No part
// may be longer than the system allows, and none may be a symbolic link, so
// that an entry cannot be written through one to somewhere else.
std::string Refusal(const fs::path& dir, const fs::path& target) {
  fs::path p = dir;
  for (const auto& part : target.lexically_relative(dir)) {
    if (part.native().size() > kMaxPartSize)
      return "refused, a part of the name is longer than " + std::to_string(kMaxPartSize) + " bytes";
    p /= part;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(p, ec))) return "refused, the name would leave " + dir.string();
  }
  return {};
}

// The listed entry of that name (names folded as extraction folds them).
const RarDirEntry* Listed(const CRarReader& reader, const std::string& name) {
  for (const RarDirEntry& e : reader.Directory())
    if (CRarReader::NamesMatch(name.c_str(), e.name.c_str())) return &e;
  return nullptr;
}

}  // namespace

bool WriteFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out.flush());
}

int ExtractArchive(const std::string& archive, const fs::path& dir, std::vector<std::string> names,
                   std::FILE* messages) {
  CRarReader reader;
  reader.SetMemoryFunctions(std::malloc, std::free);
  if (reader.ListDirectory(archive.c_str()) == 0) {
    std::fprintf(messages, "rar2: %s: no entries\n", archive.c_str());
    return 1;
  }
  if (names.empty())
    for (const RarDirEntry& e : reader.Directory()) names.push_back(e.name);
  int failures = 0;
  auto fail = [&](const std::string& name, const std::string& why) {
    std::fprintf(messages, "rar2: %s: %s\n", name.c_str(), why.c_str());
    ++failures;
  };
  for (const std::string& name : names) {
    const auto target = OutputPath(dir, name);
    if (!target) {
      fail(name, "refused, the name would leave " + dir.string());
      continue;
    }
    if (const std::string why = Refusal(dir, *target); !why.empty()) {
      fail(name, why);
      continue;
    }
    std::error_code ec;
    const RarDirEntry* listed = Listed(reader, name);
    if (listed != nullptr && listed->IsDirectory()) {
      fs::create_directories(*target, ec);
      if (ec) fail(target->string(), "cannot be made: " + ec.message());
      continue;
    }
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!reader.ExtractFile(data, size, name.c_str(), archive.c_str(), nullptr)) {
      fail(name, "cannot be extracted (damaged, encrypted or missing)");
      continue;
    }
    fs::create_directories(target->parent_path(), ec);
    const bool written = !ec && WriteFile(*target, data, size);
    std::free(data);
    if (!written) fail(target->string(), "cannot be written" + (ec ? ": " + ec.message() : std::string()));
  }
  return failures;
}

}  // namespace rar
