/*
 * Checks that message boxes and debug output reach stderr, whether a hook answers the box or no
 * display exists. The hook stores its arguments in g_call, which the test clears first and reads
 * after the call.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

struct Call {
  int count = 0;
  HWND owner = nullptr;
  std::string text, caption;
  UINT type = 0;
};
Call g_call;

int Record(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  ++g_call.count;
  // Replaces the whole record, so the count just raised is passed back in. The strings are copied
  // and stay readable after the call returns.
  g_call = {g_call.count, owner, text, caption, type};
  // Not a usual button result, so getting 77 back proves the hook's answer was passed through.
  return 77;
}

TEST(MessageBox, HookReceivesTheCallAndTheTextGoesToStderr) {
  g_call = {};
  ZekSetMessageBoxHook(Record);
  ::testing::internal::CaptureStderr();
  const int result = MessageBoxA(nullptr, "line one\nline two\n", "fatal error", MB_OK | MB_ICONERROR);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The hook is global and has to be removed, or later tests would get it instead of the normal
  // path.
  ZekSetMessageBoxHook(nullptr);

  EXPECT_EQ(result, 77);
  EXPECT_EQ(g_call.count, 1);
  EXPECT_EQ(g_call.text, "line one\nline two\n");
  EXPECT_EQ(g_call.caption, "fatal error");
  EXPECT_EQ(g_call.type, MB_OK | MB_ICONERROR);
  EXPECT_NE(err.find("fatal error"), std::string::npos);
  EXPECT_NE(err.find("line one\nline two"), std::string::npos);
}

TEST(MessageBox, WithoutADisplayOnlyStderrCarriesTheText) {
  // No display server to talk to: the call must come back at once with OK.
  const char* display = std::getenv("DISPLAY");
  // Copied before the variable is unset, as the pointer from getenv may not survive that.
  const std::string saved = display ? display : "";
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::testing::internal::CaptureStderr();
  const int result = MessageBoxA(nullptr, "no display here", "errors", MB_OK);
  const std::string err = ::testing::internal::GetCapturedStderr();
  if (display) ::setenv("DISPLAY", saved.c_str(), 1);

  EXPECT_EQ(result, IDOK);
  EXPECT_NE(err.find("no display here"), std::string::npos);
}

TEST(DebugOutput, GoesToStderrUnchanged) {
  ::testing::internal::CaptureStderr();
  OutputDebugStringA("shader error: line 3\n");
  // No newline here: the exact comparison shows that none is added.
  OutputDebugStringA("tail");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "shader error: line 3\ntail");
}

}  // namespace
