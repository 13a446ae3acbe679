// Reference counts and the order of release: resources outliving the
// device's owner, the window, and static destruction at exit.
#include <cstdlib>
#include <utility>

#include "device_fixture.h"

namespace d3d8test {
namespace {

// Everything a part might hold, bound into the device as it would be.
struct Held {
  IDirect3DTexture8* texture = nullptr;
  IDirect3DTexture8* target = nullptr;
  IDirect3DSurface8* targetLevel = nullptr;
  IDirect3DSurface8* depth = nullptr;
  IDirect3DVertexBuffer8* vertices = nullptr;
  IDirect3DIndexBuffer8* indices = nullptr;

  void Create(IDirect3DDevice8* device) {
    device->CreateTexture(16, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
    device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target);
    target->GetSurfaceLevel(0, &targetLevel);
    device->CreateDepthStencilSurface(16, 16, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, &depth);
    device->CreateVertexBuffer(256, 0, 0, D3DPOOL_DEFAULT, &vertices);
    device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &indices);
    device->SetTexture(0, texture);
    device->SetStreamSource(0, vertices, 16);
    device->SetIndices(indices, 0);
    device->SetRenderTarget(targetLevel, depth);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  }
  // The count each Release returns, last one included.
  std::vector<ULONG> Release() {
    std::vector<ULONG> left;
    for (IUnknown** slot : {reinterpret_cast<IUnknown**>(&texture), reinterpret_cast<IUnknown**>(&targetLevel),
                            reinterpret_cast<IUnknown**>(&target), reinterpret_cast<IUnknown**>(&depth),
                            reinterpret_cast<IUnknown**>(&vertices), reinterpret_cast<IUnknown**>(&indices)}) {
      if (*slot) left.push_back((*slot)->Release());
      *slot = nullptr;
    }
    return left;
  }
};

TEST(LifetimeTest, ResourcesReleasedAfterTheOwnerReleasedTheDevice) {
  testkit::TestDevice opened = testkit::OpenTestDevice(32, 32);
  ASSERT_TRUE(opened) << opened.error;
  IDirect3DDevice8* device = opened.device;
  Held held;
  held.Create(device);
  ASSERT_NE(held.indices, nullptr);

  // The owner lets go of the device and the Direct3D object, then the window.
  EXPECT_GT(opened.ReleaseDevice(), 0u);
  EXPECT_GT(std::exchange(opened.direct3d, nullptr)->Release(), 0u);
  DestroyWindow(std::exchange(opened.window, nullptr));

  // A resource still reaches its device.
  IDirect3DDevice8* again = nullptr;
  ASSERT_EQ(held.vertices->GetDevice(&again), D3D_OK);
  EXPECT_EQ(again, device);
  again->Release();
  // The texture level counts on its texture, released right after it.
  EXPECT_EQ(held.Release(), (std::vector<ULONG>{0, 1, 0, 0, 0, 0}));
}

TEST(LifetimeTest, TextureLevelsCountOnTheirTexture) {
  testkit::TestDevice opened = testkit::OpenNullDevice(32, 32);
  ASSERT_TRUE(opened) << opened.error;
  IDirect3DDevice8* device = opened.device;
  IDirect3DTexture8* texture = nullptr;
  device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
  IDirect3DSurface8* level = nullptr;
  texture->GetSurfaceLevel(0, &level);
  EXPECT_EQ(texture->Release(), 1u);  // the level's reference keeps the texture
  D3DSURFACE_DESC desc{};
  EXPECT_EQ(level->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Width, 8u);
  EXPECT_EQ(level->Release(), 0u);
  EXPECT_EQ(opened.ReleaseDevice(), 0u);
}

// Left to the static destructors, as the demo manager's globals are.
Held g_held;
struct ReleaseAtExit {
  ~ReleaseAtExit() { g_held.Release(); }
} g_releaseAtExit;

TEST(LifetimeTest, ResourcesLeftToStaticDestructionEndCleanly) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        // Nothing below is destroyed: std::exit leaves locals alone.
        testkit::TestDevice opened = testkit::OpenTestDevice(32, 32);
        if (!opened) std::exit(3);
        g_held.Create(opened.device);
        opened.ReleaseDevice();
        std::exchange(opened.direct3d, nullptr)->Release();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace d3d8test
