/*
 * Turns command-line paths into a list of ArchiveInput records, each file read whole into memory.
 * CollectInputs tells files from directories and hands what it finds to AddFile, which checks name
 * and size and fills in the time. The first failure stops the collection, leaving the inputs
 * gathered until then in the list. CheckDistinctNames is a separate pass over a finished list.
 */
#include "tools/rar2/Inputs.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "archive/RarReader.h"

namespace fs = std::filesystem;

namespace rar {
namespace {

bool ReadFile(const fs::path& path, std::vector<std::uint8_t>& data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::int64_t ModificationTime(const fs::path& path) {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) return std::strtoll(epoch, nullptr, 10);
  struct stat st {};
  // A failed stat gives 0, whose year DosTime raises to 1980.
  return stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_mtime) : 0;
}

std::string ArchiveName(const fs::path& relative) {
  std::string name;
  // Iterating a relative path yields its parts without separators, so a/b.txt becomes a\b.txt.
  for (const auto& part : relative) {
    if (!name.empty()) name += '\\';
    name += part.string();
  }
  return name;
}

bool AddFile(const fs::path& path, const std::string& name, std::vector<ArchiveInput>& inputs, std::string& error) {
  ArchiveInput in;
  in.name = name;
  if (const std::string bad = CheckEntryName(name); !bad.empty()) {
    error = path.string() + ": " + bad;
    return false;
  }
  if (!ReadFile(path, in.data)) {
    error = path.string() + ": cannot be read";
    return false;
  }
  // The file header holds sizes in 32-bit fields.
  if (in.data.size() > 0xFFFFFFFFu) {
    error = path.string() + ": larger than 4 GB";
    return false;
  }
  in.dosTime = DosTime(ModificationTime(path));
  inputs.push_back(std::move(in));
  return true;
}

}  // namespace

bool CollectInputs(const std::vector<std::string>& paths, std::vector<ArchiveInput>& inputs, std::string& error,
                   const std::string& skip) {
  auto skipped = [&](const fs::path& file) {
    std::error_code ec;
    // The files themselves are compared, so different spellings of one path still match. If `skip`
    // does not exist yet, the call returns false and nothing is left out.
    return !skip.empty() && fs::equivalent(file, skip, ec);
  };
  for (const std::string& arg : paths) {
    const fs::path root(arg);
    std::error_code ec;
    if (fs::is_regular_file(root, ec)) {
      if (skipped(root)) continue;
      if (!AddFile(root, root.filename().string(), inputs, error)) return false;
      continue;
    }
    if (!fs::is_directory(root, ec)) {
      error = arg + ": no such file or directory";
      return false;
    }
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file() && !skipped(it->path())) files.push_back(it->path());
    if (ec) {
      error = arg + ": " + ec.message();
      return false;
    }
    // Directory iteration has no fixed order; sorting keeps the entry order, and with it a solid
    // archive's content, repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
      if (!AddFile(file, ArchiveName(file.lexically_relative(root)), inputs, error)) return false;
  }
  return true;
}

std::string CheckDistinctNames(const std::vector<ArchiveInput>& inputs) {
  // Each name is compared with those before it, so a pair is tested once and the time grows with
  // the square of the count.
  for (std::size_t i = 0; i < inputs.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (CRarReader::NamesMatch(inputs[i].name.c_str(), inputs[j].name.c_str()))
        return "\"" + inputs[j].name + "\" and \"" + inputs[i].name + "\" would be found by the same name";
  return {};
}

}  // namespace rar
