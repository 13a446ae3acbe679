// The whole show through the capture program: frames of the static test
// parts checked against exact values, determinism, the end of the show, the
// music's effect with the real parts, samples per frame and the video file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/capture/tests/CaptureRun.h"

namespace {

using namespace capture_test;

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

// A stage like the static one whose archive holds intro_text1 as one opaque
// colour of its own size, so that the picture's place in a frame is exact.
constexpr std::array<int, 3> kSolidText = {0x10, 0xF0, 0x60};

struct TextStage {
  fs::path dir;
  int width = 0, height = 0;  // of the picture
};

const TextStage& SolidTextStage() {
  static const TextStage stage = [] {
    TextStage s{Scratch("solid_text_stage")};
    const fs::path data = s.dir / "data";
    fs::create_directories(s.dir);
    fs::copy(ZEK_CONTENT_DATA, data, fs::copy_options::recursive);
    const fs::path picture = data / "gfx" / "intro_text1.tga";
    const std::vector<std::uint8_t> header = ReadBytes(picture);
    if (header.size() < 18) return s;
    s.width = header[12] | header[13] << 8;
    s.height = header[14] | header[15] << 8;
    WriteSolidTga(picture, s.width, s.height, kSolidText);
    const std::string pack = "'" RAR2_PROGRAM "' pack -m1 '" + (s.dir / "zek_as.dat").string() + "' '" +
                             data.string() + "' >/dev/null";
    if (std::system(pack.c_str()) != 0) s.width = 0;
    fs::remove_all(data);
    fs::create_directory_symlink(fs::path(CAPTURE_STATIC_STAGE) / "dll", s.dir / "dll");
    return s;
  }();
  return stage;
}

// The bounding box of the pixels of `colour`: left, top, right, bottom (exclusive).
std::array<int, 4> BoxOf(const Picture& p, std::array<int, 3> colour) {
  std::array<int, 4> box = {p.width, p.height, 0, 0};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.At(x, y) == colour) box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
  return box;
}

class ShowAtSize : public testing::TestWithParam<std::array<int, 2>> {};

TEST_P(ShowAtSize, FramesOfTheStaticPartsMatchTheTimeline) {
  // Plain variables, not a structured binding: lambdas below capture them.
  const auto width = std::get<0>(GetParam());
  const auto height = std::get<1>(GetParam());
  const TextStage& text = SolidTextStage();
  ASSERT_GT(text.width, 0) << "no test archive in " << text.dir;
  const fs::path out = Scratch("show" + std::to_string(width));
  const CaptureRun run = Capture(text.dir.string(), std::string("--music off --size ") + std::to_string(width) + "x" +
                                                    std::to_string(height) + " " + kShowMoments + " --out " +
                                                    out.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // 4500 ms: intro_text1 (opacity 1, drawn over its echo) has its top left
  // corner at virtual 120,400 and its own size in virtual pixels. A pixel is
  // covered when its centre, at whole coordinates, lies inside the quad.
  const Picture first = ReadPng(FrameFile(out, kAt4500));
  const auto at = [&](int virtualPixels) { return (virtualPixels * width + 639) / 640; };
  const std::array<int, 4> want = {at(120), at(400), at(120 + text.width), at(400 + text.height)};
  EXPECT_EQ(BoxOf(first, kSolidText), want) << "intro_text1 at 4500 ms: left, top, right, bottom";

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

// A run with --memory ends with its peak memory beside that of a bare
// OpenGL program, which it runs from its own program as the reference.
TEST(Capture, MemoryIsWeighedAgainstABareOpenGlProgram) {
  const fs::path out = Scratch("memory");
  const CaptureRun run = Capture(CAPTURE_STATIC_STAGE, "--music off --at 200000 --memory --out " + out.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::size_t at = run.output.find("memory: peak ");
  ASSERT_NE(at, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("a bare SDL2 + OpenGL 3.3 program drawing one triangle here peaks at ", at),
            std::string::npos)
      << run.output;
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

std::string CommandOutput(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  for (int ch; pipe && (ch = std::fgetc(pipe)) != EOF;) text.push_back(char(ch));
  if (pipe) pclose(pipe);
  return text;
}

TEST(Capture, MatroskaHoldsEveryFrameAndItsSamples) {
  const fs::path file = Scratch("video") += ".mkv";
  ASSERT_EQ(Capture(CAPTURE_STATIC_STAGE, "--format mkv --from 0 --to 500 --out " + file.string()).exitCode, 0);
  EXPECT_EQ(CommandOutput("ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 '" +
                  file.string() + "'"),
            "31\n");
  // 31 frames of 735 samples, 4 bytes each.
  EXPECT_EQ(CommandOutput("ffmpeg -v error -i '" + file.string() + "' -map 0:a -f s16le - | wc -c"), "91140\n");
}

// Every part, a fade and a text layer draw the same frame at a time whether
// the run jumped straight there or played into it from a third of a second before
// (a run jumps to its first frame, as each share of a capture does).
TEST(Capture, AFrameDoesNotDependOnWhereTheRunStarted) {
  const std::uint64_t frames[] = {1080, 1530, 2820, 4200, 5820, 7020, 8400, 10260, 11640, 12000};
  std::string played, jumped;
  for (const std::uint64_t frame : frames) {
    jumped += (jumped.empty() ? "" : ",") + std::to_string((frame * 1000 + 59) / 60);
    for (std::uint64_t n = frame - 20; n <= frame; ++n)  // consecutive frames: played, not jumped
      played += (played.empty() ? "" : ",") + std::to_string((n * 1000 + 59) / 60);
  }
  const fs::path playedOut = Scratch("played"), jumpedOut = Scratch("jumped");
  ASSERT_EQ(Capture(ZEK_STAGE_DIR, "--at " + played + " --out " + playedOut.string()).exitCode, 0);
  ASSERT_EQ(Capture(ZEK_STAGE_DIR, "--at " + jumped + " --out " + jumpedOut.string()).exitCode, 0);
  for (const std::uint64_t frame : frames) {
    const std::vector<std::uint8_t> picture = ReadBytes(FrameFile(jumpedOut, int(frame)));
    ASSERT_FALSE(picture.empty()) << frame;
    EXPECT_TRUE(picture == ReadBytes(FrameFile(playedOut, int(frame)))) << "frame " << frame;
  }
}

// Shares of a range across a cross-fade's start, at a frame rate whose
// samples per frame vary, join into the file of one run: the same frames and
// the same samples.
TEST(Capture, SharesJoinIntoTheFileOfOneRun) {
  const std::string range = "--fps 60000/1001 --from 22300 --to 23100";
  const fs::path one = Scratch("one") += ".mkv", joined = Scratch("joined") += ".mkv";
  ASSERT_EQ(Capture(ZEK_STAGE_DIR, "--format mkv " + range + " --out " + one.string()).exitCode, 0);
  const std::string shares = "'" ZEK_SOURCE_DIR "/scripts/capture-shares' --stage '" ZEK_STAGE_DIR "' 3 '" +
                             joined.string() + "' " + range + " >/dev/null";
  ASSERT_EQ(std::system(shares.c_str()), 0);
  const auto video = [](const fs::path& file) {
    return CommandOutput("ffmpeg -v error -i '" + file.string() + "' -map 0:v -f framemd5 - | grep -v '^#'");
  };
  const auto audio = [](const fs::path& file) {
    return CommandOutput("ffmpeg -v error -i '" + file.string() + "' -map 0:a -f s16le - | md5sum");
  };
  const std::string frames = video(one);
  EXPECT_EQ(std::count(frames.begin(), frames.end(), '\n'), 48);  // 22300..23100 ms at 59.94
  EXPECT_EQ(video(joined), frames);
  EXPECT_EQ(audio(joined), audio(one));
}

}  // namespace
