// The whole show through the capture program: frames of the static test
// parts checked against exact values, determinism, the end of the show, the
// music's effect with the real parts, samples per frame and the video file.
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  std::array<int, 3> At(int x, int y) const {
    const std::size_t i = (std::size_t(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::uint32_t Be32(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The capture's own PNGs: 8-bit RGB, every row with filter 0.
Picture ReadPng(const fs::path& path) {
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

// Runs the capture in `stage` (its working directory) with `arguments`.
CaptureRun Capture(const std::string& stage, const std::string& arguments) {
  const fs::path log = fs::temp_directory_path() / ("capture_test_" + std::to_string(getpid()) + ".log");
  const std::string command = "cd '" + stage + "' && '" + ZEK_STAGE_DIR "/capture' " + arguments + " >'" +
                              log.string() + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  const std::vector<std::uint8_t> text = ReadBytes(log);
  fs::remove(log);
  return {WEXITSTATUS(status), std::string(text.begin(), text.end())};
}

fs::path Scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("capture_test_" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir.parent_path());
  return dir;
}

std::string FrameFile(const fs::path& dir, int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", frame);
  return (dir / name).string();
}

void ExpectColour(const Picture& p, int x, int y, std::array<int, 3> want, int tolerance, const char* what) {
  const std::array<int, 3> got = p.At(x, y);
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(got[c], want[c], tolerance) << what << " at " << x << "," << y << " channel " << c;
}

// Colours of the static parts (tests/StaticParts.cpp).
constexpr std::array<int, 3> kIntro = {0xC0, 0x40, 0x20};
constexpr std::array<int, 3> kBlob1 = {0x20, 0x60, 0xA0};

// Frame numbers at 60 frames per second.
constexpr int kAt4500 = 270, kAt23000 = 1380, kAt90000 = 5400, kAt91000 = 5460, kAt107000 = 6420, kAt108000 = 6480;
constexpr const char* kShowMoments = "--at 4500,23000,90000,91000,107000,108000";

// The alpha of the intro's text picture: 32-bit TGA, rows top first.
struct Alpha {
  int width = 0, height = 0;
  std::vector<std::uint8_t> a;
  int At(int x, int y) const { return x < 0 || x >= width ? 0 : a[std::size_t(y) * width + x]; }
};

Alpha ReadTgaAlpha(const fs::path& path) {
  const std::vector<std::uint8_t> f = ReadBytes(path);
  Alpha alpha;
  if (f.size() < 18) return alpha;
  alpha.width = f[12] | f[13] << 8;
  alpha.height = f[14] | f[15] << 8;
  for (std::size_t i = 18 + 3; i < f.size(); i += 4) alpha.a.push_back(f[i]);
  return alpha;
}

class ShowAtSize : public testing::TestWithParam<std::array<int, 2>> {};

TEST_P(ShowAtSize, FramesOfTheStaticPartsMatchTheTimeline) {
  const auto [width, height] = GetParam();
  const fs::path out = Scratch("show" + std::to_string(width));
  const CaptureRun run = Capture(CAPTURE_STATIC_STAGE, std::string("--music off --size ") + std::to_string(width) + "x" +
                                                    std::to_string(height) + " " + kShowMoments + " --out " +
                                                    out.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const double scale = width / 640.0;

  // 4500 ms: intro_text1 (opacity 1) has its left edge at virtual x 120, over
  // its half-transparent echo at x -20. Find a row where the text starts with
  // a solid stroke and the echo is clear around it, then look left and right
  // of the edge.
  const Alpha text = ReadTgaAlpha(fs::path(ZEK_CONTENT_DATA) / "gfx" / "intro_text1.tga");
  const Alpha echo = ReadTgaAlpha(fs::path(ZEK_CONTENT_DATA) / "gfx" / "intro_text1b.tga");
  ASSERT_GT(text.width, 0);
  int edgeRow = -1, edgeColumn = 0;
  for (int y = 0; y < text.height && edgeRow < 0; ++y) {
    int x = 0;
    while (x < text.width && text.At(x, y) < 200) ++x;
    bool clear = x < text.width && text.At(x + 1, y) >= 200 && text.At(x - 3, y) < 20;
    for (int e = x + 140 - 6; e <= x + 140 + 2 && clear; ++e) clear = echo.At(e, y) < 5;
    if (clear) edgeRow = y, edgeColumn = x;
  }
  ASSERT_GE(edgeRow, 0) << "no clear edge in the intro picture";
  const Picture first = ReadPng(FrameFile(out, kAt4500));
  const int y = int((400 + edgeRow + 0.5) * scale);
  const std::array<int, 3> inside = first.At(int((120 + edgeColumn + 1.0) * scale), y);
  EXPECT_GT(std::abs(inside[0] - kIntro[0]) + std::abs(inside[1] - kIntro[1]) + std::abs(inside[2] - kIntro[2]), 90)
      << "the text's first stroke at 4500 ms";

  // 23000 ms: the cross-fade from the intro to blob1 at opacity 127.
  const Picture fade = ReadPng(FrameFile(out, kAt23000));
  std::array<int, 3> mix;
  for (int c = 0; c < 3; ++c) mix[c] = (kBlob1[c] * 127 + kIntro[c] * (255 - 127)) / 255;
  for (const auto& [fx, fy] : {std::pair{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.8}})
    ExpectColour(fade, int(fx * width), int(fy * height), mix, 2, "cross-fade at 23000 ms");

  // 107000 and 108000 ms: blob2's zoom copies are frozen; drev's move.
  const std::vector<std::uint8_t> frozen1 = ReadBytes(FrameFile(out, kAt107000));
  EXPECT_EQ(frozen1, ReadBytes(FrameFile(out, kAt108000)));
  EXPECT_NE(ReadBytes(FrameFile(out, kAt90000)), ReadBytes(FrameFile(out, kAt91000)));
  const Picture pattern = ReadPng(FrameFile(out, kAt107000));
  EXPECT_NE(pattern.At(width / 4, height / 4), pattern.At(3 * width / 4, 3 * height / 4));
  EXPECT_NE(pattern.At(width / 2, height / 2), pattern.At(width / 4, height / 4));
}

INSTANTIATE_TEST_SUITE_P(DialogSizes, ShowAtSize, testing::Values(std::array{640, 480}, std::array{1024, 768}));

TEST(Capture, SameOptionsGiveIdenticalPictures) {
  std::vector<std::vector<std::uint8_t>> runs;
  for (const char* name : {"same1", "same2"}) {
    const fs::path out = Scratch(name);
    ASSERT_EQ(Capture(CAPTURE_STATIC_STAGE, "--music off --at 4500,107000 --out " + out.string()).exitCode, 0);
    std::vector<std::uint8_t> all;
    for (int frame : {kAt4500, kAt107000}) {
      const std::vector<std::uint8_t> bytes = ReadBytes(FrameFile(out, frame));
      ASSERT_FALSE(bytes.empty());
      all.insert(all.end(), bytes.begin(), bytes.end());
    }
    runs.push_back(all);
  }
  EXPECT_EQ(runs[0], runs[1]);
}

TEST(Capture, TheShowIsOverAfter201000Ms) {
  const fs::path out = Scratch("end");
  const CaptureRun run = Capture(CAPTURE_STATIC_STAGE, "--music off --from 200950 --to 202000 --out " + out.string());
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find("4 frames"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("last at 201000 ms; the show ended"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::exists(FrameFile(out, 12060)));
  EXPECT_FALSE(fs::exists(FrameFile(out, 12061)));
}

// Samples per frame are rate / fps with the remainder carried: at 60000/1001
// the WAV holds exactly the samples from the first frame's time to the end of
// the last frame's.
TEST(Capture, SoundtrackHasTheSamplesOfItsFrames) {
  struct Case {
    const char* range;
    int frames;
    std::size_t samples;
  };
  const Case cases[] = {
      {"--from 0 --to 1000", 60, 44144},    // frames 0..59; 60 * 44100 * 1001 / 60000
      {"--from 500 --to 1000", 30, 22072},  // frames 30..59; 44144 - 22072
  };
  for (const Case& c : cases) {
    const fs::path out = Scratch("wav");
    ASSERT_EQ(Capture(CAPTURE_STATIC_STAGE, std::string("--fps 60000/1001 ") + c.range + " --out " + out.string())
                  .exitCode,
              0);
    int pngs = 0;
    for (const auto& entry : fs::directory_iterator(out)) pngs += entry.path().extension() == ".png";
    EXPECT_EQ(pngs, c.frames) << c.range;
    EXPECT_EQ(fs::file_size(out / "soundtrack.wav"), 44 + c.samples * 4) << c.range;
  }
}

TEST(Capture, FramesAfterTheLastOverlayDoNotHearTheMusic) {
  std::map<std::string, fs::path> outs;
  for (const char* music : {"on", "off"}) {
    outs[music] = Scratch(std::string("music_") + music);
    ASSERT_EQ(Capture(ZEK_STAGE_DIR, std::string("--music ") + music + " --from 190950 --to 191100 --out " +
                                         outs[music].string())
                  .exitCode,
              0);
  }
  bool earlierDiffers = false;
  for (int frame = 11457; frame <= 11466; ++frame) {  // 190950 to 191100 ms
    const bool same = ReadBytes(FrameFile(outs["on"], frame)) == ReadBytes(FrameFile(outs["off"], frame));
    if (frame * 1000 / 60 > 191000) EXPECT_TRUE(same) << "frame " << frame;
    else earlierDiffers = earlierDiffers || !same;
  }
  EXPECT_TRUE(earlierDiffers);
}

TEST(Capture, MatroskaHoldsEveryFrameAndItsSamples) {
  const fs::path file = Scratch("video") += ".mkv";
  ASSERT_EQ(Capture(CAPTURE_STATIC_STAGE, "--format mkv --from 0 --to 500 --out " + file.string()).exitCode, 0);
  const auto count = [&](const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    for (int ch; pipe && (ch = std::fgetc(pipe)) != EOF;) text.push_back(char(ch));
    if (pipe) pclose(pipe);
    return text;
  };
  EXPECT_EQ(count("ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 '" +
                  file.string() + "'"),
            "31\n");
  // 31 frames of 735 samples, 4 bytes each.
  EXPECT_EQ(count("ffmpeg -v error -i '" + file.string() + "' -map 0:a -f s16le - | wc -c"), "91140\n");
}

}  // namespace
