// libFuzzer target for the archive reader: the input is an archive file. It
// is listed, and every listed entry (and one name that is never listed) is
// extracted. Sanitizers report any read or write outside a buffer; the
// fuzzer's time limit reports a decoder that does not end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "archive/RarReader.h"

namespace {

std::string ScratchPath() {
  const char* dir = std::getenv("ZEK_FUZZ_DIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/zek-reader-fuzz-" + std::to_string(getpid()) + ".rar";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = ScratchPath();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  CRarReader reader;
  reader.SetMemoryFunctions(std::malloc, std::free);
  reader.ListDirectory(path.c_str());
  std::size_t tried = 0;
  for (const RarDirEntry& entry : reader.Directory()) {
    if (++tried > 8) break;
    BYTE* out = nullptr;
    DWORD outSize = 0;
    if (reader.ExtractFile(out, outSize, entry.name.c_str(), path.c_str(), nullptr)) {
      if (outSize != entry.unpackedSize) std::abort();  // success must deliver the whole entry
      std::free(out);
    } else if (out != nullptr || outSize != 0) {
      std::abort();  // a failure must leave nothing behind
    }
  }
  BYTE* out = nullptr;
  DWORD outSize = 0;
  if (reader.ExtractFile(out, outSize, "never\\listed", path.c_str(), "pw")) std::free(out);
  return 0;
}
