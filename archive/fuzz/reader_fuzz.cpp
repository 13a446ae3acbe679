// libFuzzer target for the archive reader: the input is an archive file. It
// is listed, and the first few listed entries (and one name that is never
// listed) are extracted. Sanitizers report any read or write outside a
// buffer; the fuzzer's time limit reports a decoder that does not end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "archive/RarReader.h"

namespace {

// The reader takes a path: the input goes to a scratch file, in memory where
// the system has a RAM-backed folder.
std::string ScratchPath() {
  const char* dir = std::getenv("ZEK_FUZZ_DIR");
  if (dir == nullptr) dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(dir) + "/zek-reader-fuzz-" + std::to_string(getpid()) + ".rar";
}

// The decoder's window is the largest block by far. One kept window serves
// every extraction (the decoder never reads a window byte it has not written
// or cleared itself), so runs do not spend their time in the allocator.
void* window = nullptr;
bool windowLent = false;

void* Allocate(std::size_t bytes) {
  if (bytes != rar::kWindowSize || windowLent) return std::malloc(bytes);
  if (window == nullptr) window = std::malloc(bytes);
  windowLent = true;
  return window;
}

void Release(void* block) {
  if (block == window && windowLent) {
    windowLent = false;
  } else {
    std::free(block);
  }
}

// Extraction by name delivers the first entry of that name (names folded).
bool FirstOfItsName(const std::vector<RarDirEntry>& directory, std::size_t index) {
  for (std::size_t i = 0; i < index; ++i)
    if (CRarReader::NamesMatch(directory[index].name.c_str(), directory[i].name.c_str())) return false;
  return true;
}

constexpr std::size_t kEntriesTried = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = ScratchPath();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  CRarReader reader;
  reader.SetMemoryFunctions(Allocate, Release);
  reader.ListDirectory(path.c_str());
  const std::vector<RarDirEntry>& directory = reader.Directory();
  for (std::size_t i = 0; i < directory.size() && i < kEntriesTried; ++i) {
    BYTE* out = nullptr;
    DWORD outSize = 0;
    if (reader.ExtractFile(out, outSize, directory[i].name.c_str(), path.c_str(), nullptr)) {
      // Success delivers the whole entry.
      if (FirstOfItsName(directory, i) && outSize != directory[i].unpackedSize) std::abort();
      Release(out);
    } else if (out != nullptr || outSize != 0) {
      std::abort();  // a failure must leave nothing behind
    }
  }
  BYTE* out = nullptr;
  DWORD outSize = 0;
  if (reader.ExtractFile(out, outSize, "never\\listed", path.c_str(), "pw")) Release(out);
  return 0;
}
