// The device on the null backend needs no display: it checks and records
// every call, keeps what was written to textures, and draws nothing.
#include <cstdlib>
#include <cstring>

#include "device_fixture.h"

namespace d3d8test {
namespace {

// Writes a texel pattern through a lock and reads it back through another.
bool TextureRoundTrips(IDirect3DDevice8* device) {
  IDirect3DTexture8* texture = nullptr;
  if (FAILED(device->CreateTexture(4, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture))) return false;
  const std::uint32_t texels[8] = {1, 2, 3, 4, 5, 6, 7, 0xFF00FF00};
  D3DLOCKED_RECT locked{};
  bool same = SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0));
  if (same) {
    std::memcpy(locked.pBits, texels, sizeof texels);
    same = SUCCEEDED(texture->UnlockRect(0)) && SUCCEEDED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY));
  }
  if (same) {
    same = std::memcmp(locked.pBits, texels, sizeof texels) == 0;
    texture->UnlockRect(0);
  }
  texture->Release();
  return same;
}

// Exits 0 when every step works; the step that failed otherwise.
[[noreturn]] void OpenDrawAndPresentWithoutADisplay() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  testkit::TestDevice opened = testkit::OpenNullDevice(32, 16);
  if (!opened) std::exit(2);
  IDirect3DDevice8* device = opened.device;
  if (!TextureRoundTrips(device)) std::exit(3);
  const ScreenVertex quad[4] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {32, 0, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                {0, 16, 0.5f, 1, 0xFFFFFFFF, 0, 1}, {32, 16, 0.5f, 1, 0xFFFFFFFF, 1, 1}};
  const bool drawn = SUCCEEDED(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0)) &&
                     SUCCEEDED(device->BeginScene()) && SUCCEEDED(device->SetVertexShader(kScreenFvf)) &&
                     SUCCEEDED(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0])) &&
                     SUCCEEDED(device->EndScene()) && SUCCEEDED(device->Present(nullptr, nullptr, nullptr, nullptr));
  if (!drawn) std::exit(4);
  std::exit(opened.ReleaseDevice() == 0 ? 0 : 5);
}

TEST(NullBackendTest, RunsWithoutADisplay) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(OpenDrawAndPresentWithoutADisplay(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace d3d8test
