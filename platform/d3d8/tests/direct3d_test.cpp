// The Direct3D object: creation, adapters, modes, format checks, caps; and
// the device's presentation (windowed, full screen after Reset).
#include <cstdlib>
#include <cstring>

#include "device_fixture.h"
#include "direct3d.h"
#include "letterbox.h"

namespace d3d8test {
namespace {

// The last Release must return 0, which shows that neither the adapter count nor the identifier
// query left a reference behind.
TEST(Direct3DTest, CreateNeedsTheSdkVersion) {
  EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION + 1), nullptr);
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  EXPECT_GE(d3d->GetAdapterCount(), 1u);
  D3DADAPTER_IDENTIFIER8 id{};
  ASSERT_EQ(d3d->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &id), D3D_OK);
  EXPECT_GT(std::strlen(id.Description), 0u);  // the OpenGL renderer
  EXPECT_EQ(d3d->Release(), 0u);
}

// The body runs in a child process, so removing the display variables does not affect the tests
// that run after it. The child reports its result through the exit code, 0 when creation gave
// null.
TEST(Direct3DTest, CreateGivesNothingWithoutADisplay) {
  // The threadsafe style starts the test program afresh for the child instead of only forking, so
  // the child does not inherit threads or library state from earlier tests.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        std::exit(Direct3DCreate8(D3D_SDK_VERSION) == nullptr ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// The display is given as 1280 by 1024, so 1600 by 1200 must be missing while the smaller sizes
// and the display's own are listed, each in the 32-bit and the 16-bit format.
TEST(Direct3DTest, ModesOfferTheShowsSizesInBothFormats) {
  const auto modes = zek::d3d8::AdapterModes(1280, 1024, 60);
  auto has = [&](UINT w, UINT h, D3DFORMAT f) {
    for (const D3DDISPLAYMODE& m : modes) {
      if (m.Width == w && m.Height == h && m.Format == f) return true;
    }
    return false;
  };
  const struct {
    UINT w, h;
    bool present;
  } cases[] = {{640, 480, true}, {800, 600, true}, {1024, 768, true}, {1280, 1024, true}, {1600, 1200, false}};
  for (const auto& c : cases) {
    for (D3DFORMAT f : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) EXPECT_EQ(has(c.w, c.h, f), c.present) << c.w << "x" << c.h;
  }
  // An odd display size is offered too, and small displays still get the show's sizes.
  EXPECT_TRUE(has(640, 480, D3DFMT_X8R8G8B8));
  // A refresh rate of 0 goes in, and the listed mode is expected to carry 60 instead.
  const auto odd = zek::d3d8::AdapterModes(1366, 768, 0);
  // Modes come in pairs, one for each of the two formats, so the count must be even.
  EXPECT_EQ(odd.size() % 2, 0u);
  bool found = false;
  for (const D3DDISPLAYMODE& m : odd) found = found || (m.Width == 1366 && m.Height == 768 && m.RefreshRate == 60);
  EXPECT_TRUE(found);
}

// The answers must agree with each other: D24S8 is accepted and D16 refused both as a format and
// as a match for the target, and the reference device is refused for the type check as well as for
// caps.
TEST(Direct3DTest, FormatChecksAnswerForWhatTheDeviceSupports) {
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  const UINT a = D3DADAPTER_DEFAULT;
  const D3DFORMAT x8 = D3DFMT_X8R8G8B8;
  EXPECT_EQ(d3d->CheckDeviceType(a, D3DDEVTYPE_HAL, x8, x8, TRUE), D3D_OK);
  EXPECT_EQ(d3d->CheckDeviceType(a, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE), D3D_OK);
  EXPECT_EQ(d3d->CheckDeviceType(a, D3DDEVTYPE_REF, x8, x8, TRUE), D3DERR_NOTAVAILABLE);
  const struct {
    DWORD usage;
    D3DRESOURCETYPE type;
    D3DFORMAT format;
    HRESULT expected;
  } cases[] = {
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, D3D_OK},
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, D3DERR_NOTAVAILABLE},
      {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
      {0, D3DRTYPE_TEXTURE, D3DFMT_L8, D3D_OK},
      {0, D3DRTYPE_TEXTURE, D3DFMT_DXT1, D3DERR_NOTAVAILABLE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(d3d->CheckDeviceFormat(a, D3DDEVTYPE_HAL, x8, c.usage, c.type, c.format), c.expected) << c.format;
  }
  EXPECT_EQ(d3d->CheckDepthStencilMatch(a, D3DDEVTYPE_HAL, x8, x8, D3DFMT_D24S8), D3D_OK);
  EXPECT_EQ(d3d->CheckDepthStencilMatch(a, D3DDEVTYPE_HAL, x8, x8, D3DFMT_D16), D3DERR_NOTAVAILABLE);
  D3DCAPS8 caps{};
  ASSERT_EQ(d3d->GetDeviceCaps(a, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_TRUE(caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED);
  EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
  EXPECT_EQ(caps.VertexShaderVersion, D3DVS_VERSION(1, 1));
  EXPECT_GE(caps.MaxTextureWidth, 2048u);
  EXPECT_EQ(d3d->GetDeviceCaps(a, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE);
  d3d->Release();
}

using PresentTest = DeviceTest;

// Scenes do not nest, so the second BeginScene fails, and the single EndScene closes the first.
// The device must still clear, read back and present after the change to full screen.
TEST_F(PresentTest, PresentsWindowedAndAfterResetToFullScreen) {
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
  EXPECT_EQ(device_->BeginScene(), D3D_OK);
  EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->EndScene(), D3D_OK);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  IDirect3DSurface8* back = nullptr;
  // This reference stays held across the Reset; the size and the pixels are afterwards read
  // through the same pointer.
  device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
  D3DPRESENT_PARAMETERS params = testkit::WindowedParameters(window_, 80, 60);
  params.Windowed = FALSE;
  // Direct3D 8 allows a presentation interval other than the default only in full screen, so it is
  // set together with Windowed being FALSE.
  params.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  ASSERT_EQ(device_->Reset(&params), D3D_OK);
  // The same back buffer object, at the new size; the viewport follows.
  D3DSURFACE_DESC desc{};
  back->GetDesc(&desc);
  EXPECT_EQ(desc.Width, 80u);
  D3DVIEWPORT8 viewport{};
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.Height, 60u);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00, 1.0f, 0);
  const auto pixels = Read(back);
  // Index 4799 is the last pixel of an 80 by 60 image, so the clear must have reached the far
  // corner at the new size.
  EXPECT_EQ(pixels[80 * 60 - 1] & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  back->Release();
}

}  // namespace
}  // namespace d3d8test

namespace d3d8test {
namespace {

// The picture is scaled by the smaller of the two ratios and centred. For 640 by 480 in 1280 by
// 1024 the ratios are 2 and about 2.13, so it becomes 1280 by 960, with (1024 - 960) / 2 = 32 rows
// above. For 800 by 600 in 1920 by 1080 the factor is 1.8, which gives 1440 by 1080 and 240
// columns on the left.
TEST(LetterboxTest, FitsWithTheAspectRatioKept) {
  using zek::d3d8::Letterbox;
  using zek::d3d8::PixelRect;
  const struct {
    int sw, sh, ww, wh;
    PixelRect expected;
  } cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},        // windowed: one to one
      {640, 480, 1280, 1024, {0, 32, 1280, 960}},    // bars above and below
      {800, 600, 1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
      {1024, 768, 1366, 768, {171, 0, 1024, 768}},
      {640, 480, 0, 0, {0, 0, 0, 0}},                // a window without area
  };
  for (const auto& c : cases) EXPECT_EQ(Letterbox(c.sw, c.sh, c.ww, c.wh), c.expected) << c.ww << "x" << c.wh;
}

}  // namespace
}  // namespace d3d8test
