// A rehearsal draws nothing that can be seen: clears and draws leave every
// target as it was, and drawing goes on as before once it is over.
#include <d3d8/rehearsal.h>

#include "device_fixture.h"

namespace d3d8test {
namespace {

using RehearsalTest = DeviceTest;

TEST_F(RehearsalTest, ClearsAndDrawsLeaveTheTargetsAsTheyWere) {
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(32, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture),
            D3D_OK);
  IDirect3DSurface8* back = nullptr;
  IDirect3DSurface8* depth = nullptr;
  IDirect3DSurface8* target = nullptr;
  ASSERT_EQ(device_->GetRenderTarget(&back), D3D_OK);
  ASSERT_EQ(device_->GetDepthStencilSurface(&depth), D3D_OK);
  ASSERT_EQ(texture->GetSurfaceLevel(0, &target), D3D_OK);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
  ASSERT_EQ(device_->SetRenderTarget(target, nullptr), D3D_OK);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80405060, 1.0f, 0);

  ZekSetRehearsal(TRUE);
  for (IDirect3DSurface8* surface : {target, back}) {
    ASSERT_EQ(device_->SetRenderTarget(surface, surface == back ? depth : nullptr), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | (surface == back ? D3DCLEAR_ZBUFFER : 0), 0xFFFF0000, 0.0f, 0);
    device_->SetRenderState(D3DRS_ZENABLE, surface == back ? D3DZB_TRUE : D3DZB_FALSE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, surface == back ? FALSE : TRUE);
    DrawScreenQuad(0, 0, kWidth, kHeight, 0xFF00FF00);
  }
  ZekSetRehearsal(FALSE);

  EXPECT_EQ(Pixel(ReadBackBuffer(), kWidth / 2, kHeight / 2) & 0xFFFFFF, 0x102030u);
  EXPECT_EQ(Pixel(Read(target), 16, 8, 32), 0x80405060u);
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  DrawScreenQuad(0, 0, kWidth, kHeight, 0xFF0000FF);
  EXPECT_EQ(Pixel(ReadBackBuffer(), kWidth / 2, kHeight / 2) & 0xFFFFFF, 0x0000FFu);
  target->Release();
  depth->Release();
  back->Release();
  texture->Release();
}

}  // namespace
}  // namespace d3d8test
