// A rehearsal draws nothing that can be seen: clears and draws leave every
// target as it was, and drawing goes on as before once it is over.
#include <d3d8/rehearsal.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "device_fixture.h"
#include "gl_rehearsal.h"

namespace d3d8test {
namespace {

using RehearsalTest = DeviceTest;

// With an empty shader cache, so that the states are built from nothing
// and helper contexts take part where the machine has the cores.
class ColdRehearsalTest : public DeviceTest {
 protected:
  void SetUp() override {
    cache_ = testing::TempDir() + "zek_rehearsal_cache_" + std::to_string(getpid());
    setenv("MESA_SHADER_CACHE_DIR", cache_.c_str(), 1);
    DeviceTest::SetUp();
  }
  void TearDown() override {
    DeviceTest::TearDown();
    std::filesystem::remove_all(cache_);
  }
  std::string cache_;
};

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

// States rehearsed in many combinations, some from a vertex buffer, one
// with a texture released before the rehearsal ends: the rehearsal leaves
// out what went, and what is drawn afterwards, from the same buffer and
// with the same states, is what it would have been without it.
TEST_F(ColdRehearsalTest, DrawingAfterManyStatesAndAReleasedTextureIsUnchanged) {
  IDirect3DTexture8* red = MakeTexture(2, 2, std::vector<std::uint32_t>(4, 0xFFFF0000));
  IDirect3DTexture8* gone = MakeTexture(2, 2, std::vector<std::uint32_t>(4, 0xFF00FF00));
  ASSERT_TRUE(red && gone);
  const ScreenVertex quad[4] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                {float(kWidth), 0, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                {0, float(kHeight), 0.5f, 1, 0xFFFFFFFF, 0, 1},
                                {float(kWidth), float(kHeight), 0.5f, 1, 0xFFFFFFFF, 1, 1}};
  IDirect3DVertexBuffer8* buffer = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(sizeof(quad), 0, kScreenFvf, D3DPOOL_MANAGED, &buffer), D3D_OK);
  BYTE* bytes = nullptr;
  ASSERT_EQ(buffer->Lock(0, 0, &bytes, 0), D3D_OK);
  std::memcpy(bytes, quad, sizeof(quad));
  buffer->Unlock();
  // A draw from the program's own vertices leaves stream 0 unset.
  auto drawFromBuffer = [&] {
    ASSERT_EQ(device_->SetVertexShader(kScreenFvf), D3D_OK);
    ASSERT_EQ(device_->SetStreamSource(0, buffer, sizeof(ScreenVertex)), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  };

  ZekSetRehearsal(TRUE);
  const DWORD blends[] = {D3DBLEND_ONE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLEND_DESTCOLOR};
  for (const DWORD source : blends) {
    for (const DWORD dest : blends) {
      device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      device_->SetRenderState(D3DRS_SRCBLEND, source);
      device_->SetRenderState(D3DRS_DESTBLEND, dest);
      device_->SetTexture(0, source == D3DBLEND_ONE ? gone : red);
      drawFromBuffer();
      DrawScreenQuad(0, 0, kWidth, kHeight, 0x80FFFFFF);
    }
  }
  device_->SetTexture(0, nullptr);
  gone->Release();
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device_->SetTexture(0, red);
  drawFromBuffer();
  ZekSetRehearsal(FALSE);

  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  drawFromBuffer();
  EXPECT_EQ(Pixel(ReadBackBuffer(), kWidth / 2, kHeight / 2) & 0xFFFFFF, 0xFF0000u);
  device_->SetStreamSource(0, nullptr, 0);
  device_->SetTexture(0, nullptr);
  buffer->Release();
  red->Release();
}

// The record keeps each state once, with what its first draw was drawn
// with, and gives them in the order last drawn.
TEST(RehearsalRecordTest, KeepsEachStateOnceInTheOrderLastDrawn) {
  using zek::d3d8::RehearsalInputs;
  using zek::d3d8::GlDrawState;
  zek::d3d8::RehearsalRecord record;
  GlDrawState a, b, c;
  a.program = 1;
  b.program = 2;
  c.program = 3;
  auto inputsFirst = [](GLint first) {
    RehearsalInputs in{};
    in.first = first;
    return in;
  };
  record.Add(a, inputsFirst(10));
  record.Add(b, inputsFirst(20));
  record.Add(c, inputsFirst(30));
  record.Add(a, inputsFirst(11));
  EXPECT_TRUE(record.Touch(b));
  EXPECT_FALSE(record.Touch(GlDrawState{}));
  const auto taken = record.Take();
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[0].draw.program, 3u);
  EXPECT_EQ(taken[1].draw.program, 1u);
  EXPECT_EQ(taken[1].inputs.first, 10);
  EXPECT_EQ(taken[2].draw.program, 2u);
  EXPECT_TRUE(record.Empty());
}

}  // namespace
}  // namespace d3d8test
