#include "image_decode.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "image_test_files.h"

namespace {

using zek::DecodeImage;
using zek::test::Bytes;
using zek::test::MakeJpeg;
using zek::test::MakeTga;

// Every TGA case is a 2x2 picture; seen from the top: A B / C D.
constexpr uint32_t A = 0x80102030, B = 0xFF405060, C = 0x00708090, D = 0xC0A0B0C0;

struct TgaCase {
  const char* name;
  uint8_t type, bits, descriptor;
  Bytes pixels;
  Bytes imageId;
  std::vector<uint32_t> expected;  // top row first
  uint32_t format;
};

// Stored forms of A..D: 32-bit B G R A, 24-bit B G R.
#define BGRA(p) uint8_t((p) & 0xFF), uint8_t((p) >> 8 & 0xFF), uint8_t((p) >> 16 & 0xFF), uint8_t((p) >> 24)
#define BGR(p) uint8_t((p) & 0xFF), uint8_t((p) >> 8 & 0xFF), uint8_t((p) >> 16 & 0xFF)
#define OPAQUE(p) (0xFF000000u | (p))

const TgaCase kTgaCases[] = {
    {"TrueColour32TopLeft", 2, 32, 0x28, {BGRA(A), BGRA(B), BGRA(C), BGRA(D)}, {}, {A, B, C, D}, zek::kFileA8R8G8B8},
    // Without alpha bits in the descriptor the fourth byte is not alpha.
    {"TrueColour32NoAlphaBits", 2, 32, 0x20, {BGRA(A), BGRA(B), BGRA(C), BGRA(D)}, {},
     {OPAQUE(A & 0xFFFFFF), OPAQUE(B & 0xFFFFFF), OPAQUE(C & 0xFFFFFF), OPAQUE(D & 0xFFFFFF)}, zek::kFileX8R8G8B8},
    // Bottom-left origin: the bottom row is stored first.
    {"TrueColour24BottomLeft", 2, 24, 0x00, {BGR(C), BGR(D), BGR(A), BGR(B)}, {},
     {OPAQUE(A & 0xFFFFFF), OPAQUE(B & 0xFFFFFF), OPAQUE(C & 0xFFFFFF), OPAQUE(D & 0xFFFFFF)}, zek::kFileR8G8B8},
    {"TrueColour24RightToLeft", 2, 24, 0x30, {BGR(B), BGR(A), BGR(D), BGR(C)}, {},
     {OPAQUE(A & 0xFFFFFF), OPAQUE(B & 0xFFFFFF), OPAQUE(C & 0xFFFFFF), OPAQUE(D & 0xFFFFFF)}, zek::kFileR8G8B8},
    // 16 bits A1R5G5B5: 0x7C00 red opaque-less, 0x83E0 green with alpha,
    // 0x801F blue with alpha, 0xFFFF white with alpha.
    {"TrueColour16WithAlphaBit", 2, 16, 0x21, {0x00, 0x7C, 0xE0, 0x83, 0x1F, 0x80, 0xFF, 0xFF}, {},
     {0x00FF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}, zek::kFileA1R5G5B5},
    {"TrueColour16NoAlpha", 2, 16, 0x20, {0x00, 0x7C, 0xE0, 0x03, 0x10, 0x00, 0x00, 0x00}, {},
     {0xFFFF0000, 0xFF00FF00, 0xFF000084, 0xFF000000}, zek::kFileX1R5G5B5},
    {"Grey8", 3, 8, 0x20, {0x00, 0x40, 0x80, 0xFF}, {}, {0xFF000000, 0xFF404040, 0xFF808080, 0xFFFFFFFF}, zek::kFileL8},
    {"GreyAlpha16", 3, 16, 0x28, {0x10, 0x80, 0x20, 0xFF, 0x30, 0x00, 0x40, 0x40}, {},
     {0x80101010, 0xFF202020, 0x00303030, 0x40404040}, zek::kFileA8L8},
    // Run-length: one run of two, then a raw packet of two.
    {"RunLength24", 10, 24, 0x20, {0x81, BGR(A), 0x01, BGR(C), BGR(D)}, {},
     {OPAQUE(A & 0xFFFFFF), OPAQUE(A & 0xFFFFFF), OPAQUE(C & 0xFFFFFF), OPAQUE(D & 0xFFFFFF)}, zek::kFileR8G8B8},
    // A run that crosses from one row into the next, bottom-left origin.
    {"RunLength32AcrossRows", 10, 32, 0x08, {0x00, BGRA(C), 0x82, BGRA(D)}, {}, {D, D, C, D}, zek::kFileA8R8G8B8},
    {"RunLengthGrey", 11, 8, 0x20, {0x83, 0x55}, {}, {0xFF555555, 0xFF555555, 0xFF555555, 0xFF555555}, zek::kFileL8},
    {"ImageIdSkipped", 3, 8, 0x20, {1, 2, 3, 4}, {9, 9, 9}, {0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404}, zek::kFileL8},
};

class TgaDecode : public testing::TestWithParam<TgaCase> {};

TEST_P(TgaDecode, GivesTopDownArgb) {
  const auto& c = GetParam();
  const Bytes file = MakeTga(c.type, c.bits, c.descriptor, 2, 2, c.pixels, c.imageId);
  const auto image = DecodeImage(file.data(), file.size());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 2u);
  EXPECT_EQ(image->height, 2u);
  EXPECT_EQ(image->pixels, c.expected);
  EXPECT_EQ(image->fileFormat, c.format);
  EXPECT_EQ(image->fileType, zek::ImageFileType::Tga);
}

TEST_P(TgaDecode, EveryTruncationFails) {
  const auto& c = GetParam();
  const Bytes file = MakeTga(c.type, c.bits, c.descriptor, 2, 2, c.pixels, c.imageId);
  for (size_t size = 0; size < file.size(); ++size)
    EXPECT_FALSE(DecodeImage(file.data(), size)) << "size " << size;
}

INSTANTIATE_TEST_SUITE_P(Variants, TgaDecode, testing::ValuesIn(kTgaCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadTga {
  const char* what;
  Bytes file;
};

TEST(TgaDecode, RefusesWhatItCannotRead) {
  const BadTga cases[] = {
      {"colour-mapped type", MakeTga(1, 8, 0, 1, 1, {0})},
      {"8-bit true colour", MakeTga(2, 8, 0, 1, 1, {0})},
      {"24-bit grey", MakeTga(3, 24, 0, 1, 1, {0, 0, 0})},
      {"zero width", MakeTga(2, 24, 0, 0, 1, {0, 0, 0})},
      {"run past the last pixel", MakeTga(11, 8, 0, 2, 1, {0x82, 7})},
      {"raw packet past the last pixel", MakeTga(11, 8, 0, 1, 1, {0x01, 7, 7})},
      {"huge size, no data", MakeTga(2, 32, 0, 65535, 65535, {})},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodeImage(c.file.data(), c.file.size())) << c.what;
  EXPECT_FALSE(DecodeImage(nullptr, 100));
}

// An 16x16 JPEG of four flat 8x8 blocks.
std::vector<uint32_t> FourBlocks() {
  std::vector<uint32_t> argb(16 * 16);
  const uint32_t colours[4] = {0xFFC02010, 0xFF10C020, 0xFF2010C0, 0xFF808080};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) argb[y * 16 + x] = colours[(y / 8) * 2 + x / 8];
  return argb;
}

void ExpectNear(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8)
    EXPECT_NEAR(int(actual >> shift & 0xFF), int(expected >> shift & 0xFF), tolerance)
        << std::hex << actual << " vs " << expected;
}

TEST(JpegDecode, ColourPictureComesBackOpaqueTopDown) {
  const auto argb = FourBlocks();
  const Bytes file = MakeJpeg(argb, 16, 16);
  const auto image = DecodeImage(file.data(), file.size());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 16u);
  EXPECT_EQ(image->height, 16u);
  EXPECT_EQ(image->fileFormat, zek::kFileX8R8G8B8);
  EXPECT_EQ(image->fileType, zek::ImageFileType::Jpeg);
  for (int i : {0, 7 * 16 + 7, 15, 8 * 16, 255}) ExpectNear(image->pixels[i], argb[i], 3);
}

TEST(JpegDecode, GreyPictureIsL8) {
  const auto argb = FourBlocks();
  const Bytes file = MakeJpeg(argb, 16, 16, 1);
  const auto image = DecodeImage(file.data(), file.size());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->fileFormat, zek::kFileL8);
  ExpectNear(image->pixels[0], 0xFF202020, 2);
  ExpectNear(image->pixels[255], 0xFF808080, 2);
}

TEST(JpegDecode, DamagedFilesFail) {
  const Bytes file = MakeJpeg(FourBlocks(), 16, 16);
  // Cut anywhere after the signature: header, tables or scan data.
  for (size_t size : {size_t{3}, size_t{20}, file.size() / 2, file.size() - 2})
    EXPECT_FALSE(DecodeImage(file.data(), size)) << "size " << size;
  Bytes garbage = file;
  for (size_t i = 3; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 7);
  EXPECT_FALSE(DecodeImage(garbage.data(), garbage.size()));
}

}  // namespace

namespace {

// Damaged copies of good files, changed at a few bytes each (a fixed
// sequence, so that a failure repeats). Whatever the decoders make of them,
// they must neither crash nor read outside the file (the sanitizer build
// catches that) and a picture they accept must be whole.
TEST(ImageDecode, DamagedCopiesNeverBreakTheDecoders) {
  const Bytes files[] = {
      MakeTga(10, 32, 0x08, 5, 3, {0x84, 1, 2, 3, 4, 0x05, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                   18, 19, 20, 21, 22, 23, 24, 0x83, 9, 9, 9, 9}),
      MakeTga(3, 8, 0x20, 4, 4, Bytes(16, 0x77)),
      MakeJpeg(FourBlocks(), 16, 16),
  };
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (const Bytes& file : files) {
    for (int round = 0; round < 400; ++round) {
      Bytes copy = file;
      for (int n = 1 + next() % 4; n > 0; --n) copy[next() % copy.size()] = uint8_t(next() >> 24);
      if (next() % 4 == 0) copy.resize(next() % copy.size());
      const auto image = DecodeImage(copy.data(), copy.size());
      if (image) {
        EXPECT_EQ(image->pixels.size(), size_t{image->width} * image->height);
      }
    }
  }
}

}  // namespace
