// What the capture program's tests share: running the program on a stage,
// reading its PNG frames back, scratch folders that go when the tests end, and
// solid pictures for test archives.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace capture_test {

namespace fs = std::filesystem;

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  std::array<int, 3> At(int x, int y) const {
    const std::size_t i = (std::size_t(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

inline std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::uint32_t Be32(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The capture's own PNGs: 8-bit RGB, every row with filter 0.
inline Picture ReadPng(const fs::path& path) {
  const std::vector<std::uint8_t> file = ReadBytes(path);
  Picture picture;
  std::vector<std::uint8_t> packed;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = Be32(&file[at]);
    const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    const std::uint8_t* data = &file[at + 8];
    if (type == "IHDR") picture.width = int(Be32(data)), picture.height = int(Be32(data + 4));
    if (type == "IDAT") packed.insert(packed.end(), data, data + length);
    at += 12 + length;
  }
  const std::size_t stride = std::size_t(picture.width) * 3 + 1;
  std::vector<std::uint8_t> raw(stride * picture.height);
  uLongf rawBytes = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &rawBytes, packed.data(), packed.size()), Z_OK) << path;
  for (int y = 0; y < picture.height; ++y)
    picture.rgb.insert(picture.rgb.end(), raw.begin() + std::ptrdiff_t(y * stride + 1),
                       raw.begin() + std::ptrdiff_t((y + 1) * stride));
  return picture;
}

struct CaptureRun {
  int exitCode;
  std::string output;
};

// Puts what `make` writes at `to` through a name of this process's own and a
// rename, so that test programs running at once in one stage never see half
// a file or trip over each other's links.
template <typename Make>
void PlaceAtomically(const fs::path& to, Make make) {
  const fs::path part = to.string() + ".part" + std::to_string(getpid());
  fs::remove(part);
  make(part);
  fs::rename(part, to);
}

// The capture program inside `stage`, as a copy beside links to the platform
// libraries: a program takes the part libraries of its own directory first,
// so the stage's dll/ is only used by a program that lives in the stage. The
// copy is made anew for every run, so a rebuilt program is the one tested.
inline fs::path CaptureProgramIn(const fs::path& stage) {
  const fs::path program = stage / "capture";
  if (fs::equivalent(stage, ZEK_STAGE_DIR)) return program;
  PlaceAtomically(program, [](const fs::path& part) { fs::copy_file(ZEK_STAGE_DIR "/capture", part); });
  for (const auto& entry : fs::directory_iterator(ZEK_STAGE_DIR)) {
    if (entry.path().extension() != ".so") continue;
    PlaceAtomically(stage / entry.path().filename(),
                    [&](const fs::path& part) { fs::create_symlink(entry.path(), part); });
  }
  return program;
}

// Runs the capture in `stage` (its working directory) with `arguments`.
inline CaptureRun Capture(const std::string& stage, const std::string& arguments) {
  const fs::path log = fs::temp_directory_path() / ("capture_test_" + std::to_string(getpid()) + ".log");
  const std::string command = "cd '" + stage + "' && '" + CaptureProgramIn(stage).string() + "' " + arguments +
                              " >'" + log.string() + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  const std::vector<std::uint8_t> text = ReadBytes(log);
  fs::remove(log);
  return {WEXITSTATUS(status), std::string(text.begin(), text.end())};
}

inline fs::path ScratchRoot() { return fs::temp_directory_path() / ("capture_test_" + std::to_string(getpid())); }

inline fs::path Scratch(const std::string& name) {
  const fs::path dir = ScratchRoot() / name;
  fs::remove_all(dir);
  fs::create_directories(dir.parent_path());
  return dir;
}

// The frames, videos and test archive go when the program ends.
class RemoveScratch : public testing::Environment {
 public:
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(ScratchRoot(), ignored);
  }
};
inline testing::Environment* const kRemoveScratch = testing::AddGlobalTestEnvironment(new RemoveScratch);

inline std::string FrameFile(const fs::path& dir, int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", frame);
  return (dir / name).string();
}

// A 32-bit true-colour TGA of one opaque colour, rows top first.
inline void WriteSolidTga(const fs::path& path, int width, int height, std::array<int, 3> rgb) {
  std::vector<std::uint8_t> tga(18, 0);
  tga[2] = 2;  // uncompressed true colour
  tga[12] = std::uint8_t(width), tga[13] = std::uint8_t(width >> 8);
  tga[14] = std::uint8_t(height), tga[15] = std::uint8_t(height >> 8);
  tga[16] = 32;
  tga[17] = 0x28;  // rows top first, 8 alpha bits
  for (int i = 0; i < width * height; ++i)
    tga.insert(tga.end(), {std::uint8_t(rgb[2]), std::uint8_t(rgb[1]), std::uint8_t(rgb[0]), 0xFF});
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));
}

}  // namespace capture_test
