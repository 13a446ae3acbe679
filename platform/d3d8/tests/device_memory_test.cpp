// What the device's objects cost in process memory, where llvmpipe keeps
// them: a texture no more than its chain.
#include <epoxy/gl.h>
#include <malloc.h>

#include "device_fixture.h"

namespace d3d8test {
namespace {

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

TEST_F(DeviceTest, AMipChainTakesItsOwnSizeBeforeItIsFirstDrawn) {
  constexpr std::size_t kChainBytes = 4 * (1024 * 1024 * 4 - 1) / 3;  // 1024x1024 down to 1x1
  const std::size_t before = HeapInUse();
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(1024, 1024, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
  const std::size_t grown = HeapInUse() - before;
  EXPECT_GE(grown, kChainBytes);
  EXPECT_LT(grown, kChainBytes + kChainBytes / 8);
  texture->Release();
}

}  // namespace
}  // namespace d3d8test
