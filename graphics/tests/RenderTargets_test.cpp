/*
 * Runs CreateRenderTargets on real hidden devices of several screen sizes and inspects the global
 * surfaces and viewport it fills. The device reaches it through a named shared memory block, so a
 * PublishedBlock has to be alive during the call. The failure tests either publish nothing or
 * publish a wrapper that refuses one texture width, then compare the shared error list. Targets
 * are released inside each pass, before their device goes away.
 */
#include "graphics/RenderTargets.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "graphics/tests/GlDevice.h"
#include "host/Errors.h"
#include "testkit/RecordingDevice.h"
#include "sdk/GlobalObject.h"

namespace {

TEST(CoveringPowerOfTwo, IsTheSmallestPowerOfTwoNotBelow) {
  // Zero gives 1, the smallest power of two, and an exact power such as 512's double, 1024, maps
  // to itself instead of the next one up.
  const UINT cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {480, 512}, {600, 1024}, {640, 1024}, {1024, 1024}};
  for (const auto& c : cases) EXPECT_EQ(CoveringPowerOfTwo(c[0]), c[1]) << c[0];
}

// Publishes a device in the shared host block for as long as it lives.
class PublishedBlock {
 public:
  explicit PublishedBlock(IDirect3DDevice8* device) {
    mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(GlobalObject),
                                  kGlobalObjectName);
    // A length of 0 maps the whole block. The view and the handle are both kept until the
    // destructor, because Windows drops a named mapping once nothing refers to it any more.
    block_ = static_cast<GlobalObject*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (block_) block_->device = device;
  }
  ~PublishedBlock() {
    if (block_) UnmapViewOfFile(block_);
    if (mapping_) CloseHandle(mapping_);
  }

 private:
  HANDLE mapping_ = nullptr;
  GlobalObject* block_ = nullptr;
};

D3DSURFACE_DESC LevelDesc(IDirect3DTexture8* texture) {
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  return desc;
}

D3DSURFACE_DESC SurfaceDesc(IDirect3DSurface8* surface) {
  D3DSURFACE_DESC desc{};
  surface->GetDesc(&desc);
  return desc;
}

TEST(CreateRenderTargets, FitsTheCrossFadeTargetToTheScreen) {
  struct Case {
    UINT width, height, targetWidth, targetHeight;
  };
  // Each side is rounded up by itself: 640x480 becomes 1024x512, while 600 already passes 512 and
  // so needs 1024.
  for (const Case c : {Case{640, 480, 1024, 512}, Case{800, 600, 1024, 1024}, Case{1024, 768, 1024, 1024}}) {
    GlDevice gl(c.width, c.height);
    REQUIRE_DEVICE(gl);
    const PublishedBlock block(gl.device);
    ASSERT_TRUE(CreateRenderTargets()) << c.width;
    EXPECT_EQ(g_screenViewport.X, 0u);
    EXPECT_EQ(g_screenViewport.Y, 0u);
    EXPECT_EQ(g_screenViewport.Width, c.width);
    EXPECT_EQ(g_screenViewport.Height, c.height);
    EXPECT_EQ(g_screenViewport.MinZ, 0.0f);
    EXPECT_EQ(g_screenViewport.MaxZ, 1.0f);

    IDirect3DSurface8* back = nullptr;
    IDirect3DSurface8* depth = nullptr;
    // Both getters add a reference, which is given back once the pointers have been compared.
    gl.device->GetRenderTarget(&back);
    gl.device->GetDepthStencilSurface(&depth);
    EXPECT_EQ(g_backBuffer, back);
    EXPECT_EQ(g_backDepth, depth);
    back->Release();
    depth->Release();

    const D3DSURFACE_DESC cross = LevelDesc(g_crossFadeTarget);
    EXPECT_EQ(cross.Width, c.targetWidth);
    EXPECT_EQ(cross.Height, c.targetHeight);
    EXPECT_EQ(cross.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(cross.Usage, D3DUSAGE_RENDERTARGET);
    const D3DSURFACE_DESC crossDepth = SurfaceDesc(g_crossFadeDepth);
    EXPECT_EQ(crossDepth.Width, c.targetWidth);
    EXPECT_EQ(crossDepth.Height, c.targetHeight);
    EXPECT_EQ(crossDepth.Format, D3DFMT_D24S8);
    const D3DSURFACE_DESC mask = LevelDesc(g_maskTexture);
    // The mask keeps this size for each of the three screen sizes.
    EXPECT_EQ(mask.Width, 512u);
    EXPECT_EQ(mask.Height, 512u);
    EXPECT_EQ(mask.Format, D3DFMT_A8R8G8B8);
    const D3DSURFACE_DESC maskDepth = SurfaceDesc(g_maskDepth);
    EXPECT_EQ(maskDepth.Width, 512u);
    EXPECT_EQ(maskDepth.Format, D3DFMT_D24S8);

    ReleaseMaskTarget();
    ReleaseCrossFadeTarget();
    EXPECT_EQ(g_maskTexture, nullptr);
    EXPECT_EQ(g_crossFadeDepth, nullptr);
  }
}

TEST(CreateRenderTargets, FailsWithoutAPublishedDevice) {
  // The error list is shared by the tests, so it is emptied before the exact comparison and again
  // afterwards.
  g_errors.clear();
  EXPECT_FALSE(CreateRenderTargets());
  EXPECT_EQ(g_errors, std::vector<std::string>{"unable to get the device for the render targets"});
  g_errors.clear();
}

// The real device, refusing one size of render-target texture.
class RefusingDevice : public RecordingDevice {
 public:
  RefusingDevice(IDirect3DDevice8* inner, UINT refusedWidth) : RecordingDevice(inner), refused_(refusedWidth) {}
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture8** texture) override {
    // Compares the width alone. On a 640x480 screen the cross-fade target is 1024 wide and 512
    // high, so refusing 512 does not hit it.
    if (width == refused_) return D3DERR_OUTOFVIDEOMEMORY;
    return RecordingDevice::CreateTexture(width, height, levels, usage, format, pool, texture);
  }

 private:
  UINT refused_;
};

TEST(CreateRenderTargets, NamesTheTargetItCouldNotCreate) {
  const struct {
    UINT refusedWidth;
    const char* message;
  } cases[] = {
      {512, "unable to create the zoom-blur target of 512x512"},
      {1024, "unable to create the cross-fade target of 1024x512"},
  };
  for (const auto& c : cases) {
    GlDevice gl(640, 480);
    REQUIRE_DEVICE(gl);
    RefusingDevice refusing(gl.device, c.refusedWidth);
    // Declared last and so destroyed first: the block stops naming the wrapper before the wrapper
    // and the real device go.
    const PublishedBlock block(&refusing);
    g_errors.clear();
    EXPECT_FALSE(CreateRenderTargets());
    EXPECT_EQ(g_errors, std::vector<std::string>{c.message});
    g_errors.clear();
    // A failed call may already have created one of the targets, so both are released here too.
    ReleaseMaskTarget();
    ReleaseCrossFadeTarget();
  }
}

}  // namespace
