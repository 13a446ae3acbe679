// rar2: packs, lists and extracts RAR 2.x archives with the system's own
// compressor and reader.
//
//   rar2 pack [-m0..5] [-s] ARCHIVE PATH...   pack files and directories
//   rar2 list ARCHIVE                         list the entries
//   rar2 extract ARCHIVE DIR [NAME...]        extract (all, or the named) entries into DIR
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "archive/RarReader.h"
#include "tools/rar2/ArchiveWriter.h"
#include "tools/rar2/Extract.h"
#include "tools/rar2/Inputs.h"
#include "tools/rar2/Verify.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExitFailure = 1, kExitUsage = 2;

// Returns the exit status, so that a command can end with `return Usage()`.
int Usage() {
  std::fputs(
      "usage: rar2 pack [-m0..5] [-s] ARCHIVE PATH...\n"
      "       rar2 list ARCHIVE\n"
      "       rar2 extract ARCHIVE DIR [NAME...]\n"
      "  -m0 stores, -m1 (fastest) .. -m5 (best) compress, default -m3; -s makes a solid archive.\n"
      "  A directory PATH adds every file below it, named relative to it with '\\' between parts.\n",
      stderr);
  return kExitUsage;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "rar2: %s\n", message.c_str());
  return kExitFailure;
}

// Builds the whole archive in memory, writes it to a temporary file, checks that file and only
// then renames it. Until the rename, an older archive of the same name stays as it was.
int Pack(const std::vector<std::string>& args) {
  rar::PackOptions options;
  std::size_t i = 0;
  // Options end at the first argument that is not one, and a lone "-" counts as a path. When -m is
  // repeated, the last one wins.
  for (; i < args.size() && args[i].size() > 1 && args[i][0] == '-'; ++i) {
    if (args[i] == "-s") {
      options.solid = true;
    } else if (args[i].size() == 3 && args[i][1] == 'm' && args[i][2] >= '0' && args[i][2] <= '5') {
      options.level = args[i][2] - '0';
    } else {
      return Usage();
    }
  }
  // An archive name and at least one path must remain. The loop stops at args.size() at the
  // latest, so the subtraction cannot wrap.
  if (args.size() - i < 2) return Usage();
  const std::string archive = args[i];
  std::vector<rar::ArchiveInput> inputs;
  std::string error;
  if (!rar::CollectInputs({args.begin() + static_cast<long>(i) + 1, args.end()}, inputs, error, archive))
    return Fail(error);
  // Names must be distinct before packing, because the self-check below asks the reader for
  // entries by name.
  if (const std::string clash = rar::CheckDistinctNames(inputs); !clash.empty()) return Fail(clash);

  std::vector<rar::PackedEntry> report;
  const std::vector<std::uint8_t> bytes = rar::BuildArchive(inputs, options, &report);
  // The temporary file lies beside the target, so the rename stays within one directory, and the
  // process id keeps parallel runs apart.
  const std::string temp = archive + ".tmp" + std::to_string(getpid());
  if (!rar::WriteFile(temp, bytes.data(), bytes.size())) return Fail(temp + ": cannot be written");
  if (const std::string bad = rar::VerifyArchive(temp, inputs); !bad.empty()) {
    fs::remove(temp);
    return Fail("self-check failed, no archive written: " + bad);
  }
  std::error_code ec;
  // The error_code overload reports failure without throwing, so the temporary file can still be
  // removed.
  fs::rename(temp, archive, ec);
  if (ec) {
    fs::remove(temp);
    return Fail(archive + ": " + ec.message());
  }
  std::uint64_t in = 0;
  for (const auto& input : inputs) in += input.data.size();
  std::printf("%zu entries, %llu bytes packed to %zu\n", inputs.size(), static_cast<unsigned long long>(in),
              bytes.size());
  return 0;
}

// Rows go to stdout as unpacked size, packed size, method, CRC and name; a count of zero is an
// error even though nothing was printed.
int List(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  CRarReader reader;
  const int count = reader.ListDirectory(args[0].c_str());
  for (const RarDirEntry& e : reader.Directory())
    std::printf("%10u %10u  %02X  %08X  %s\n", e.unpackedSize, e.packedSize, e.method, e.fileCrc, e.name.c_str());
  if (count == 0) return Fail(args[0] + ": no entries (missing, not a RAR 2.x archive, or empty)");
  return 0;
}

int Extract(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  // With no names after the directory the list is empty, which selects all entries. Any nonzero
  // result becomes exit status 1.
  return rar::ExtractArchive(args[0], args[1], {args.begin() + 2, args.end()}, stderr) == 0 ? 0 : kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  // The check on argc above guarantees that argv + 2 is not past the end; with only a command the
  // list is empty.
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "pack") return Pack(args);
  if (command == "list") return List(args);
  if (command == "extract") return Extract(args);
  return Usage();
}
