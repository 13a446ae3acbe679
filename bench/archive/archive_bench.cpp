// For each corpus file: RAR 2.0 decoding speed (MB/s of output) against
// zlib's inflate of the same file deflated at level 9, measured in the same
// run, and the packed size over the deflated size.
//
// Both sides are bare streams, without a check: the RAR entry's CRC-32 is
// the reader's job after decoding, so zlib gets no gzip wrapper either,
// whose inflate would compute a CRC-32 of everything it writes.
//
//   archive_bench [--benchmark_filter=...]   (corpus: generated samples, the
//   shared fixtures' expected files, the program's sources as one text, and
//   ZEK_BENCH_FILES=path:path...)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <zlib.h>

#include "archive/RarUnpack.h"
#include "tools/rar2/Rar20Encoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kRawDeflate = -15;  // windowBits: a 32 KB window, no header or check

Bytes DeflateBest(const Bytes& in) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, kRawDeflate, 9, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&z, static_cast<uLong>(in.size())) + 32);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Both decoders are kept from entry to entry, as a reader keeps them (the
// archive reader keeps its unpacker): each entry pays its own set-up only.
struct Inflater {
  z_stream z{};
  Inflater() { inflateInit2(&z, kRawDeflate); }
  ~Inflater() { inflateEnd(&z); }
  void Inflate(const Bytes& in, Bytes& out) {
    inflateReset(&z);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    inflate(&z, Z_FINISH);
  }
};

// Feeds the unpacker from memory and collects its output in memory. The size of out is passed on
// as the unpacked size, so out must already have its final length, and window must hold
// rar::kWindowSize bytes, as in Compare.
void RarDecode(rar::CRarUnpacker& unpacker, const Bytes& packed, std::uint8_t* window, Bytes& out) {
  unpacker.BeginExtraction();
  std::size_t in = 0, written = 0;
  // Output arrives in pieces, and written carries the position from one piece to the next.
  const rar::CRarUnpacker::Sink sink = [&](const std::uint8_t* b, std::uint32_t n) {
    std::memcpy(out.data() + written, b, n);
    written += n;
  };
  unpacker.Unpack(window, {false, static_cast<std::uint32_t>(out.size()), static_cast<std::uint32_t>(packed.size())},
                  [&](std::uint8_t* b, std::uint32_t n) {
                    // Hands over at most what is left. With 10 packed bytes and requests of 8, the
                    // calls return 8, then 2, then 0.
                    const std::uint32_t k = static_cast<std::uint32_t>(std::min<std::size_t>(n, packed.size() - in));
                    std::memcpy(b, packed.data() + in, k);
                    in += k;
                    return k;
                  },
                  &sink);
}

// Uses the steady clock because adjustments of the system time cannot make it jump.
double Seconds(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Compare(benchmark::State& state, const Bytes& data) {
  const Bytes deflated = DeflateBest(data);
  const Bytes packed = rar::CRar20Encoder(5).EncodeEntry(data.data(), data.size(), false).packed;
  Bytes out(data.size()), zout(data.size());
  Bytes window(rar::kWindowSize);
  const auto unpacker = std::make_unique<rar::CRarUnpacker>();
  Inflater inflater;
  double rarSeconds = 0, zlibSeconds = 0;
  for (auto _ : state) {
    rarSeconds += Seconds([&] { RarDecode(*unpacker, packed, window.data(), out); });
    zlibSeconds += Seconds([&] { inflater.Inflate(deflated, zout); });
  }
  if (out != data || zout != data) state.SkipWithError("a decoder gave other bytes");
  const double mb = static_cast<double>(data.size()) * static_cast<double>(state.iterations()) / 1e6;
  state.counters["rar_MBps"] = mb / rarSeconds;
  state.counters["zlib_MBps"] = mb / zlibSeconds;
  state.counters["speed_ratio"] = zlibSeconds / rarSeconds;  // above 1: faster than inflate
  state.counters["size_ratio"] = static_cast<double>(packed.size()) / static_cast<double>(deflated.size());
}

Bytes Text(std::size_t size) {
  static const char* const kWords[] = {"the", "demo", "archive", "window", "render", "texture", "of", "and", "a",
                                       "part", "transition", "music", "frame", "time", "shader", "to", "is"};
  // The fixed seed gives the same text in every run, so sizes and speeds can be compared between
  // runs.
  std::mt19937 rng(1);
  std::string s;
  while (s.size() < size) s += std::string(kWords[rng() % std::size(kWords)]) + (rng() % 11 ? " " : ".\n");
  // The loop may overshoot by part of a word or its separator; the cut gives exactly the size
  // asked for.
  s.resize(size);
  return Bytes(s.begin(), s.end());
}

// Two interleaved channels of 16-bit little-endian samples, one tone each. A frame takes 4 bytes,
// so 1 << 18 frames make 1,048,576 bytes.
Bytes Pcm(std::size_t frames) {
  std::mt19937 rng(5);
  Bytes b;
  for (std::size_t i = 0; i < frames; ++i)
    for (double f : {440.0, 660.0}) {
      // The noise runs from -32 to 31, so values stay within about 9032 of zero and fit in 16
      // bits.
      const auto v = static_cast<std::int16_t>(9000 * std::sin(2 * M_PI * f * static_cast<double>(i) / 44100.0) +
                                               static_cast<int>(rng() % 64) - 32);
      b.push_back(static_cast<std::uint8_t>(v & 0xFF));
      b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
  return b;
}

// A file that cannot be opened comes back empty, which Register then leaves out.
Bytes ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Register(const std::string& name, Bytes data) {
  if (data.empty()) return;
  // The lambda owns the data, because the benchmark runs later, from RunSpecifiedBenchmarks.
  benchmark::RegisterBenchmark(name.c_str(), [data = std::move(data)](benchmark::State& s) { Compare(s, data); })
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  Register("text_1MB", Text(1 << 20));
  // Entries of the sizes an archive of pictures and scenes holds.
  Register("text_64KB", Text(64 << 10));
  Register("text_4KB", Text(4 << 10));
  Register("pcm_1MB", Pcm(1 << 18));
  const std::filesystem::path shared = std::filesystem::path(ZEK_SHARED_DIR) / "fixtures" / "rar2" / "expected";
  for (const char* f : {"BoatModernEnglish.wav", "etalon-16384.bin"})
    if (std::filesystem::exists(shared / f)) Register(f, ReadFile(shared / f));
  // Real text: this program's own sources, one after another.
  Bytes sources;
  for (const char* dir : {"archive", "tools/rar2", "host", "graphics"}) {
    const std::filesystem::path root = std::filesystem::path(ZEK_SOURCE_DIR) / dir;
    if (!std::filesystem::is_directory(root)) continue;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(root))
      if (e.is_regular_file()) files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the joined text the same for the same files.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      const Bytes b = ReadFile(f);
      sources.insert(sources.end(), b.begin(), b.end());
    }
  }
  Register("sources", std::move(sources));
  if (const char* extra = std::getenv("ZEK_BENCH_FILES")) {
    std::string list = extra;
    // Splits at colons. For "a.bin::b.bin" the pieces are [0,5), the empty [6,6) and [7,12); the
    // empty one reads as no data and is dropped.
    for (std::size_t b = 0, e; b < list.size(); b = e + 1) {
      e = list.find(':', b);
      if (e == std::string::npos) e = list.size();
      const std::filesystem::path p = list.substr(b, e - b);
      Register(p.filename().string(), ReadFile(p));
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
