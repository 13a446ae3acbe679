// libFuzzer target for the compressor: the input's first byte picks the
// level and solid mode and how the rest is cut into entries; every entry must
// decode back to its bytes, in order, as the reader decodes them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive/RarUnpack.h"
#include "tools/rar2/Rar20Encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int level = 1 + data[0] % 5;
  const bool solid = (data[0] & 0x08) != 0;
  const unsigned pieces = 1 + (data[0] >> 4) % 4;
  ++data;
  --size;

  rar::CRar20Encoder encoder(level);
  rar::CRarUnpacker unpacker;
  unpacker.BeginExtraction();
  std::vector<std::uint8_t> window(rar::kWindowSize);
  std::size_t begin = 0;
  for (unsigned p = 0; p < pieces; ++p) {
    const std::size_t end = p + 1 == pieces ? size : std::min(size, begin + size / pieces);
    const rar::CRar20Encoder::Entry e = encoder.EncodeEntry(data + begin, end - begin, solid);
    if (end == begin) continue;  // empty entries are stored by the archive writer
    std::vector<std::uint8_t> out;
    std::size_t in = 0;
    const rar::CRarUnpacker::Sink sink = [&](const std::uint8_t* b, std::uint32_t n) { out.insert(out.end(), b, b + n); };
    unpacker.Unpack(window.data(), {e.solid, static_cast<std::uint32_t>(end - begin), static_cast<std::uint32_t>(e.packed.size())},
                    [&](std::uint8_t* b, std::uint32_t n) {
                      const auto k = static_cast<std::uint32_t>(std::min<std::size_t>(n, e.packed.size() - in));
                      std::memcpy(b, e.packed.data() + in, k);
                      in += k;
                      return k;
                    },
                    &sink);
    if (out.size() != end - begin || std::memcmp(out.data(), data + begin, out.size()) != 0) std::abort();
    begin = end;
  }
  return 0;
}
