// Debug builds check the OpenGL calls: an error is printed once, with the
// driver's words and the backend's step; release builds print nothing.
#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "device_fixture.h"

namespace d3d8test {
namespace {

#if defined(ZEK_GL_CHECKS)
constexpr int kChecked = 1;
#else
constexpr int kChecked = 0;
#endif

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(DeviceTest, AnOpenGlErrorIsPrintedOnce) {
  testing::internal::CaptureStderr();
  glEnable(0xDEAD);  // an enum OpenGL does not have, on the device's context
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(printed), kChecked) << printed;
  if (kChecked) {
    EXPECT_NE(printed.find("GL_INVALID_ENUM"), std::string::npos) << printed;
  }
}

}  // namespace
}  // namespace d3d8test
