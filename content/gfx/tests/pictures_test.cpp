#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

struct Expected {
  const char* path;
  int width, height;
  int textRightEdge;  // text pictures: no visible pixel at or right of this column; 0 if none
  int peakAlpha;      // at least 100 pixels this opaque
};

// The pictures the host and the timeline load, and the room their keyframes leave: a line
// that starts at x -400 must have its text left of column 400, one that starts at -1000
// left of column 1000, or it would be seen arriving.
const Expected kTargaPictures[] = {
    {"gfx/imgMask.tga", 1024, 1024, 0, 250},
    // The b lines are translucent afterimages of the lines drawn with them.
    {"gfx/intro_text1.tga", 512, 64, 400, 240},  {"gfx/intro_text1b.tga", 1024, 64, 1000, 100},
    {"gfx/intro_text2.tga", 512, 64, 400, 240},  {"gfx/intro_text2b.tga", 1024, 64, 1000, 100},
    {"gfx/intro_text3.tga", 512, 64, 400, 240},  {"gfx/intro_text3b.tga", 1024, 64, 1000, 100},
    {"gfx/creds_gfx.tga", 512, 128, 400, 240},   {"gfx/creds_music.tga", 512, 128, 400, 240},
    {"gfx/creds_code.tga", 512, 128, 400, 240},
};
const Expected kJpegPictures[] = {
    {"gfx/loading.jpg", 1024, 1024, 0, 0},
    {"gfx/overlay1.jpg", 512, 512, 0, 0},
    {"gfx/overlay2.jpg", 512, 512, 0, 0},
    {"gfx/img2.jpg", 1024, 1024, 0, 0},
};

std::string InData(const char* path) { return std::string(ZEK_CONTENT_DATA_DIR) + "/" + path; }

TEST(Pictures, TargaFilesHaveAlphaTheirSizeAndTextInsideItsRoom) {
  for (const auto& e : kTargaPictures) {
    const auto bytes = ReadAll(InData(e.path));
    ASSERT_GE(bytes.size(), 18u) << e.path;
    const int width = bytes[12] | bytes[13] << 8, height = bytes[14] | bytes[15] << 8;
    EXPECT_EQ(bytes[2], 2) << e.path;          // uncompressed true colour
    EXPECT_EQ(bytes[16], 32) << e.path;        // with alpha
    EXPECT_EQ(bytes[17] & 0x0F, 8) << e.path;  // eight alpha bits
    ASSERT_EQ(width, e.width) << e.path;
    ASSERT_EQ(height, e.height) << e.path;
    ASSERT_TRUE(PowerOfTwo(width) && PowerOfTwo(height)) << e.path;
    ASSERT_EQ(bytes.size(), 18u + 4u * width * height) << e.path;
    int transparent = 0, solid = 0, rightmost = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const int alpha = bytes[18 + 4 * (y * width + x) + 3];
        transparent += alpha == 0;
        solid += alpha >= e.peakAlpha;
        if (alpha > 8) rightmost = std::max(rightmost, x);
      }
    EXPECT_GT(transparent, width * height / 4) << e.path << ": the scene must show through";
    EXPECT_GT(solid, 100) << e.path << ": nothing opaque enough to read";
    if (e.textRightEdge) {
      EXPECT_LT(rightmost, e.textRightEdge) << e.path;
    }
  }
}

TEST(Pictures, JpegFilesDecodeToTheirSize) {
  for (const auto& e : kJpegPictures) {
    auto bytes = ReadAll(InData(e.path));
    ASSERT_FALSE(bytes.empty()) << e.path;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), bytes.size());
    ASSERT_EQ(jpeg_read_header(&info, TRUE), JPEG_HEADER_OK) << e.path;
    EXPECT_EQ(static_cast<int>(info.image_width), e.width) << e.path;
    EXPECT_EQ(static_cast<int>(info.image_height), e.height) << e.path;
    EXPECT_EQ(info.num_components, 3) << e.path;
    jpeg_destroy_decompress(&info);
  }
}

}  // namespace
