// The show as the timeline script assembles it, on the static test parts and
// an archive whose pictures are each one solid colour of their own size: at
// the start, middle and end of every transition, which parts show, how far a
// cross-fade has mixed, whether the overlay pictures are added, and where the
// text layers stand. The expectations come from what each kind of transition
// and renderer draws, worked out by hand for each moment.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/capture/tests/CaptureRun.h"

namespace {

using namespace capture_test;

using Rgb = std::array<int, 3>;

// The static parts (tests/StaticParts.cpp) and the colour renderers.
constexpr Rgb kIntro{0xC0, 0x40, 0x20}, kBlob1{0x20, 0x60, 0xA0}, kLand1{0x40, 0xA0, 0x40},
    kGreets{0xA0, 0xA0, 0x20}, kCreds{0x80, 0x20, 0xA0}, kBtest{0x20, 0xA0, 0xA0}, kEndcloth{0x60, 0x60, 0x60},
    kBlack{0, 0, 0}, kWhite{0xFF, 0xFF, 0xFF};
// e_drev and e_blob2 draw four quadrants, which their renderers zoom-blur.
constexpr Rgb kPattern{-1, -1, -1};

// The test archive's pictures. The overlays are blue only, so that adding
// them raises blue and leaves red and green exact.
constexpr Rgb kOverlay{0x00, 0x00, 0x60}, kMask{0x50, 0xD0, 0x10}, kCredsBackground{0xE0, 0x30, 0x10},
    kText1{0x10, 0xF0, 0x60}, kText1b{0xF0, 0x10, 0x20}, kText2{0x30, 0xC0, 0x20}, kText2b{0xC0, 0x30, 0x80},
    kText3{0x50, 0x90, 0x30}, kText3b{0x90, 0x50, 0x40}, kCredsGfx{0x70, 0xE0, 0x30},
    kCredsMusic{0xE0, 0x70, 0x20}, kCredsCode{0xB0, 0xB0, 0x50};

struct SolidPicture {
  const char* file;
  Rgb colour;
};
constexpr SolidPicture kPictures[] = {
    {"overlay1.jpg", kOverlay},       {"overlay2.jpg", kOverlay},        {"imgMask.tga", kMask},
    {"img2.jpg", kCredsBackground},   {"loading.jpg", kWhite},           {"intro_text1.tga", kText1},
    {"intro_text1b.tga", kText1b},    {"intro_text2.tga", kText2},       {"intro_text2b.tga", kText2b},
    {"intro_text3.tga", kText3},      {"intro_text3b.tga", kText3b},     {"creds_gfx.tga", kCredsGfx},
    {"creds_music.tga", kCredsMusic}, {"creds_code.tga", kCredsCode},
};

// Width and height of a TGA or baseline/progressive JPEG file.
std::array<int, 2> PictureSize(const std::vector<std::uint8_t>& file, bool jpeg) {
  if (!jpeg) return file.size() >= 18 ? std::array{file[12] | file[13] << 8, file[14] | file[15] << 8} : std::array{0, 0};
  for (std::size_t at = 2; at + 9 < file.size();) {
    const int marker = file[at + 1], length = file[at + 2] << 8 | file[at + 3];
    if (marker == 0xC0 || marker == 0xC2) return {file[at + 7] << 8 | file[at + 8], file[at + 5] << 8 | file[at + 6]};
    at += 2 + std::size_t(length);
  }
  return {0, 0};
}

// A stage with the static parts and an archive of the content with every
// picture replaced by a solid one of the same size (the texture loader tells
// formats by their bytes, so TGA data may keep a .jpg name).
fs::path SolidStage() {
  static const fs::path stage = [] {
    const fs::path dir = Scratch("solid_stage"), data = dir / "data";
    fs::create_directories(dir);
    fs::copy(ZEK_CONTENT_DATA, data, fs::copy_options::recursive);
    for (const SolidPicture& picture : kPictures) {
      const fs::path path = data / "gfx" / picture.file;
      const std::array<int, 2> size = PictureSize(ReadBytes(path), path.extension() == ".jpg");
      if (size[0] <= 0 || size[1] <= 0) return fs::path();
      WriteSolidTga(path, size[0], size[1], picture.colour);
    }
    const std::string pack = "'" RAR2_PROGRAM "' pack -m1 '" + (dir / "zek_as.dat").string() + "' '" +
                             data.string() + "' >/dev/null";
    if (std::system(pack.c_str()) != 0) return fs::path();
    fs::remove_all(data);
    fs::create_directory_symlink(fs::path(CAPTURE_STATIC_STAGE) / "dll", dir / "dll");
    fs::create_symlink(fs::path(CAPTURE_STATIC_STAGE) / "Brinefall (by Orvandel).mp3",
                       dir / "Brinefall (by Orvandel).mp3");
    return dir;
  }();
  return stage;
}

// What a pixel shows: `over` drawn with `opacity` (0 to 255) on `under`;
// with the overlays added on top, or under a text layer.
struct Look {
  Rgb under;
  Rgb over;
  int opacity;
  bool overlays;
};
constexpr Look Shown(Rgb colour) { return {colour, colour, 0, true}; }
constexpr Look Fading(Rgb from, Rgb to, int opacity) { return {from, to, opacity, true}; }
constexpr Look Bare(Rgb colour) { return {colour, colour, 0, false}; }  // no overlays
constexpr Look BareFading(Rgb from, Rgb to, int opacity) { return {from, to, opacity, false}; }

struct Probe {
  int x, y;  // on the virtual 640 x 480 screen
  Look look;
};

// Two points above the text layers' rows that every full-screen renderer covers.
std::vector<Probe> Screen(Look look, std::vector<Probe> more = {}) {
  more.insert(more.begin(), {{160, 120, look}, {480, 300, look}});
  return more;
}

struct Moment {
  int ms;
  std::vector<Probe> probes;
};

// Cross-fades are half way at the middle of their spans: 255 * 0.5, cut.
constexpr int kHalf = 127;
// The intro's moving text at 11250 ms is 137/255 opaque: 1 - 3.25 s / 7 s.
constexpr int kIntro2bAt11250 = 137;

const std::vector<Moment>& Moments() {
  static const std::vector<Moment> moments = {
      // The intro under its six text layers. At their first key they wait at
      // their start positions, at the screen's left edge, fully opaque:
      // intro_text2b is drawn last, intro_text2 just before it.
      {0, Screen(Shown(kIntro), {{12, 432, Bare(kText2b)}, {60, 432, Bare(kText2)}, {300, 432, Shown(kIntro)}})},
      // intro_text2 at x 83 to 595, intro_text2b fading over the whole row;
      // intro_text3 and 3b still wait at the edge.
      {11250, Screen(Shown(kIntro), {{12, 432, BareFading(kText3b, kText2b, kIntro2bAt11250)},
                                     {50, 432, BareFading(kText3, kText2b, kIntro2bAt11250)},
                                     {300, 432, BareFading(kText2, kText2b, kIntro2bAt11250)},
                                     {620, 432, Fading(kIntro, kText2b, kIntro2bAt11250)}})},
      // Every text layer has faded out; the fade to blob1 starts at nothing.
      {22500, Screen(Shown(kIntro), {{12, 432, Shown(kIntro)}, {300, 432, Shown(kIntro)}})},
      {23000, Screen(Fading(kIntro, kBlob1, kHalf))},
      {23500, Screen(Shown(kBlob1))},
      {34250, Screen(Shown(kBlob1))},
      {45000, Screen(Shown(kBlob1))},  // t_land1 under the fade that brings it in
      {45500, Screen(Fading(kBlob1, kLand1, kHalf))},
      {46000, Screen(Shown(kLand1))},
      {49000, Screen(Shown(kLand1))},
      {53000, Screen(Shown(kLand1))},
      {53250, Screen(Fading(kLand1, kBlack, kHalf))},
      {53500, Screen(Shown(kBlack))},
      {53750, Screen(Fading(kBlack, kGreets, kHalf))},
      {54000, Screen(Shown(kGreets))},
      {68500, Screen(Shown(kGreets))},
      {83000, Screen(Shown(kGreets))},
      {83250, Screen(Fading(kGreets, kWhite, kHalf))},
      {83500, Screen(Shown(kWhite))},
      {83750, Screen(Fading(kWhite, kMask, kHalf))},
      // The tree's zoom blur under its opaque mask picture.
      {84000, Screen(Shown(kMask))},
      {94500, Screen(Shown(kMask))},
      {105000, Screen(Shown(kMask))},
      {105500, Screen(Fading(kMask, kPattern, kHalf))},
      {106000, Screen(Shown(kPattern))},
      {116000, Screen(Shown(kPattern))},
      {126000, Screen(Shown(kPattern))},
      {126500, Screen(Fading(kPattern, kCredsBackground, kHalf))},
      // The credits part drawn over its background fills the screen.
      {127000, Screen(Shown(kCreds))},
      // The three credits wait at their start, creds_music drawn last.
      {128000, Screen(Shown(kCreds), {{50, 400, Bare(kCredsMusic)}, {300, 400, Shown(kCreds)}})},
      {144150, Screen(Shown(kCreds))},
      // creds_music at x -135 to 377 (code's middle) and -124 to 388 (music's),
      // creds_gfx gone, creds_code still waiting at the edge, under it.
      {144550, Screen(Shown(kCreds), {{50, 400, Bare(kCredsMusic)}, {200, 400, Bare(kCredsMusic)},
                                      {500, 400, Shown(kCreds)}})},
      {144650, Screen(Shown(kCreds), {{200, 400, Bare(kCredsMusic)}, {500, 400, Shown(kCreds)}})},
      // The swarm is drawn last from its start, over the credits and their texts.
      {161100, Screen(Shown(kBtest), {{50, 400, Shown(kBtest)}})},
      {161300, Screen(Shown(kBtest), {{50, 400, Shown(kBtest)}})},
      {174550, Screen(Shown(kBtest))},
      {188000, Screen(Shown(kBtest))},
      {189500, Screen(Fading(kBtest, kEndcloth, kHalf))},
      // The banner's own span has no overlays, nor the fade to black.
      {191000, Screen(Bare(kEndcloth))},
      {195000, Screen(Bare(kEndcloth))},
      {199000, Screen(Bare(kEndcloth))},
      {200000, Screen(BareFading(kEndcloth, kBlack, kHalf))},
      {201000, Screen(Bare(kBlack))},
  };
  return moments;
}

int Mix(int from, int to, int opacity) { return (to * opacity + from * (255 - opacity)) / 255; }

// Checks one probe. The overlays' brightness follows the music, which has
// not started at 0 ms; where they are added they must raise blue, unless the
// colour under them is already at full blue.
void ExpectLook(const Picture& frame, const Probe& probe, int ms) {
  const int x = probe.x * frame.width / 640, y = probe.y * frame.height / 480;
  const Rgb got = frame.At(x, y);
  const Look& look = probe.look;
  const std::string where = "at " + std::to_string(ms) + " ms, " + std::to_string(probe.x) + "," + std::to_string(probe.y);
  if (look.under == kPattern || look.over == kPattern) {
    // Half way between the pattern and a flat picture: no longer the flat one.
    const Rgb& flat = look.under == kPattern ? look.over : look.under;
    if (flat == kPattern) return;
    int distance = 0;
    for (int c = 0; c < 3; ++c) distance = std::max(distance, std::abs(got[c] - flat[c]));
    EXPECT_GT(distance, 8) << where << ": the zoom-blurred pattern is not mixed in";
    return;
  }
  for (int c = 0; c < 2; ++c) EXPECT_NEAR(got[c], Mix(look.under[c], look.over[c], look.opacity), 2) << where << " channel " << c;
  const int blue = Mix(look.under[2], look.over[2], look.opacity);
  if (!look.overlays) {
    EXPECT_NEAR(got[2], blue, 2) << where << ": blue without overlays";
  } else if (ms > 0 && blue < 250) {
    EXPECT_GT(got[2], blue) << where << ": the overlays add no blue";
  } else {
    EXPECT_GE(got[2], blue - 2) << where << " blue";
  }
}

int FrameAt(int ms) { return ms * 60 / 1000; }  // 60 frames per second; every moment is a whole frame

TEST(AssembledShow, EveryTransitionShowsItsPartsFadesOverlaysAndTexts) {
  const fs::path stage = SolidStage();
  ASSERT_FALSE(stage.empty()) << "no solid test archive";
  std::string at;
  for (const Moment& moment : Moments()) at += (at.empty() ? "" : ",") + std::to_string(moment.ms);
  const fs::path out = Scratch("assembled");
  const CaptureRun run = Capture(stage.string(), "--music on --size 640x480 --at " + at + " --out " + out.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;

  for (const Moment& moment : Moments()) {
    const Picture frame = ReadPng(FrameFile(out, FrameAt(moment.ms)));
    ASSERT_EQ(frame.width, 640) << moment.ms;
    for (const Probe& probe : moment.probes) ExpectLook(frame, probe, moment.ms);
    const Look& screen = moment.probes.front().look;
    if (screen.under == kPattern && screen.over == kPattern) {
      EXPECT_NE(frame.At(frame.width / 4, frame.height / 4), frame.At(3 * frame.width / 4, 5 * frame.height / 8))
          << "at " << moment.ms << " ms: the zoom-blurred pattern";
    }
  }
}

}  // namespace
