/*
 * Checks the drawing code on small pictures built in memory. Average light is compared before and
 * after scaling and blurring, a two-pixel Targa is written to the temporary folder and read back
 * byte by byte, and the box covered by a drawn word is compared with the measured width.
 * Tolerances leave room for rounding and soft edges.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "content/gfx/ImageFiles.h"
#include "content/gfx/Lettering.h"

namespace gfx {
namespace {

// Dividing by the pixel count lets pictures of different sizes be compared; the picture needs at
// least one pixel.
Rgba Mean(const Image& image) {
  Rgba sum{};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Rgba& p = image.at(x, y);
      sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
    }
  const float n = static_cast<float>(image.width() * image.height());
  return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}

TEST(Drawing, ResampleAndBlurKeepTheAverageLight) {
  Image source(160, 120);
  AddGlow(source, 50, 40, 12, Colour(1.0f, 0.5f, 0.25f, 0.8f));
  AddDisc(source, 120, 90, 20, 2, Colour(0.2f, 0.4f, 1.0f, 0.5f));
  const Rgba before = Mean(source);
  struct Size {
    int width, height;
  };
  // From 160x120, the last size shrinks the width while enlarging the height, so both directions
  // are covered.
  for (const Size s : {Size{64, 64}, Size{100, 75}, Size{37, 211}}) {
    const Rgba after = Mean(Resample(source, s.width, s.height));
    EXPECT_NEAR(after.r, before.r, 1e-4) << s.width << "x" << s.height;
    EXPECT_NEAR(after.a, before.a, 1e-4) << s.width << "x" << s.height;
  }
  Image blurred(source);
  Blur(blurred, 3);
  // Edge clamping moves a little light at the borders only; the glows sit well inside.
  EXPECT_NEAR(Mean(blurred).g, before.g, 1e-3);
}

TEST(Drawing, TargaHoldsStraightColourAndAlpha) {
  Image image(2, 1);
  image.at(0, 0) = Colour(1.0f, 0.5f, 0.0f, 0.5f);
  image.at(1, 0) = Colour(0.0f, 0.0f, 1.0f, 1.0f);
  const std::string path = testing::TempDir() + "two.tga";
  ASSERT_TRUE(WriteTga(path, image));
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  // An 18-byte header and two 4-byte pixels; the reads below rely on this length.
  ASSERT_EQ(bytes.size(), 18u + 8u);
  // Red stays 255 at half alpha, so colour is not multiplied by alpha; 0.5 * 255 = 127.5 may round
  // either way.
  const unsigned char first[] = {0, 128, 255, 128}, second[] = {255, 0, 0, 255};  // B, G, R, A
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(bytes[18 + i], first[i], 1) << i;
    EXPECT_NEAR(bytes[22 + i], second[i], 1) << i;
  }
  EXPECT_EQ(bytes[17], 0x28);  // top row first, eight alpha bits
}

TEST(Lettering, DrawsWhatItMeasuresAndRefusesMissingFonts) {
  const Font font(std::string(ZEK_LIBERATION_FONTS) + "/LiberationSans-Regular.ttf");
  Image layer(400, 80);
  const float width = font.Measure("Quelmara", 40);
  font.Draw(layer, "Quelmara", 10, 50, 40, Colour(1, 1, 1));
  // The box starts inside out, so a blank layer gives -1 - 400 and fails the width check.
  int left = layer.width(), right = -1, top = layer.height();
  for (int y = 0; y < layer.height(); ++y)
    for (int x = 0; x < layer.width(); ++x)
      if (layer.at(x, y).a > 0.5f) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y);
  EXPECT_NEAR(right - left, width, 6.0f);
  EXPECT_NEAR(left, 10, 4);
  // Rows count downwards: 50 - 28.8 puts the capital's top near row 21.
  EXPECT_NEAR(top, 50 - 0.72f * 40, 4);  // cap height of the face
  // Kerning pairs pull letters together: "AV" is narrower than its letters side by side.
  EXPECT_LT(font.Measure("AV", 40), font.Measure("A", 40) + font.Measure("V", 40) - 2.0f);
  EXPECT_THROW(Font("/nonexistent/font.ttf"), std::runtime_error);
}

}  // namespace
}  // namespace gfx
