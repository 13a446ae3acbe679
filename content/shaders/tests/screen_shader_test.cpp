#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The screen-space shader as 32-bit tokens, worked out by hand from the vs.1.x token format.
constexpr std::uint32_t kExpected[] = {
    0xFFFE0100,  // vs.1.0
    0x00000001,  // mov
    0xC00F0000,  //   oPos (rasteriser output 0), all four components written
    0x90E40000,  //   v0 (input 0), .xyzw
    0x00000001,  // mov
    0xE0030000,  //   oT0 (texture coordinate output 0), .xy written
    0x90E40007,  //   v7 (input 7), .xyzw
    0x0000FFFF,  // end
};

TEST(ScreenShaderFile, PassesPositionThroughAndCopiesV7ToTexcoord0) {
  std::ifstream in(ZEK_SCREEN_SHADER, std::ios::binary);
  ASSERT_TRUE(in) << ZEK_SCREEN_SHADER;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), sizeof kExpected);
  std::vector<std::uint32_t> tokens(bytes.size() / 4);
  std::memcpy(tokens.data(), bytes.data(), bytes.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(tokens[i], kExpected[i]) << "token " << i;
}

}  // namespace
