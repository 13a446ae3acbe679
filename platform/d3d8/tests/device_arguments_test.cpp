// Calls with arguments Direct3D refuses: each fails with D3DERR_INVALIDCALL
// (or NOTAVAILABLE) and leaves nothing behind, never a crash. The checks are
// the facade's: they run on the null backend.
#include "device_fixture.h"

namespace d3d8test {
namespace {

using ArgumentTest = NullDeviceTest;

// Each creation breaks one rule and must be refused. The texture pointer starts as a non-null junk
// value that is never dereferenced, so the first refusal proves that CreateTexture writes null to
// its output instead of leaving it alone.
TEST_F(ArgumentTest, RefusedCreations) {
  IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
  const struct {
    UINT width, height;
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
  } textures[] = {
      {0, 16, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},                         // no size
      {1u << 20, 16, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},                  // beyond the caps
      {16, 16, 0, D3DFMT_DXT1, D3DPOOL_MANAGED},                            // unsupported format
      {16, 16, 0, D3DFMT_D24S8, D3DPOOL_DEFAULT},                           // depth as a texture
      {16, 16, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},    // managed target
      {16, 16, D3DUSAGE_RENDERTARGET, D3DFMT_L8, D3DPOOL_DEFAULT},          // no such target format
      {16, 16, 0, D3DFMT_A8R8G8B8, static_cast<D3DPOOL>(7)},
  };
  // The loop asks for one level in each case, so a refusal comes from the size, usage, format or
  // pool in the row.
  for (const auto& t : textures) {
    EXPECT_EQ(device_->CreateTexture(t.width, t.height, 1, t.usage, t.format, t.pool, &texture), D3DERR_INVALIDCALL)
        << t.format;
    EXPECT_EQ(texture, nullptr);
  }
  EXPECT_EQ(device_->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr), D3DERR_INVALIDCALL);
  IDirect3DVertexBuffer8* vertices = nullptr;
  EXPECT_EQ(device_->CreateVertexBuffer(0, 0, 0, D3DPOOL_DEFAULT, &vertices), D3DERR_INVALIDCALL);
  IDirect3DIndexBuffer8* indices = nullptr;
  // An index buffer takes an index format; a colour format must be refused although the length is
  // valid.
  EXPECT_EQ(device_->CreateIndexBuffer(64, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &indices), D3DERR_INVALIDCALL);
  IDirect3DSurface8* surface = nullptr;
  EXPECT_EQ(device_->CreateDepthStencilSurface(16, 16, D3DFMT_D16, D3DMULTISAMPLE_NONE, &surface), D3DERR_INVALIDCALL);
  // D24S8 is used here so that the sample count, not the format, is what gets refused. The line
  // before it tests the format alone, with no multisampling.
  EXPECT_EQ(device_->CreateDepthStencilSurface(16, 16, D3DFMT_D24S8, D3DMULTISAMPLE_4_SAMPLES, &surface),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(surface, nullptr);
}

// Order matters in this test: the draws further down rely on the refused SetVertexShader calls
// having left no vertex format behind, and each later step supplies one missing piece so that the
// next check is reached.
TEST_F(ArgumentTest, RefusedStatesAndDraws) {
  // The back buffer is 64 pixels wide, and this viewport would end at 60 + 10 = 70.
  const D3DVIEWPORT8 outside{60, 0, 10, 10, 0.0f, 1.0f};
  EXPECT_EQ(device_->SetViewport(&outside), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetViewport(nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(5000), 1), D3DERR_INVALIDCALL);
  // Texture stages run from 0 to 7, so 8 is the first index out of range, here and in SetTexture.
  EXPECT_EQ(device_->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_ADD), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetTexture(8, nullptr), D3DERR_INVALIDCALL);
  const D3DMATRIX identity{{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
  EXPECT_EQ(device_->SetTransform(D3DTS_WORLDMATRIX(3), &identity), D3DERR_INVALIDCALL);  // no vertex blending
  EXPECT_EQ(device_->SetTransform(D3DTS_WORLD, nullptr), D3DERR_INVALIDCALL);
  D3DLIGHT8 light{};
  light.Type = D3DLIGHT_POINT;
  EXPECT_EQ(device_->SetLight(8, &light), D3DERR_INVALIDCALL);  // lights 0..7
  light.Type = static_cast<D3DLIGHTTYPE>(9);
  EXPECT_EQ(device_->SetLight(0, &light), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetStreamSource(4, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetVertexShaderConstant(95, nullptr, 2), D3DERR_INVALIDCALL);
  // Eight floats fill two registers of four, so the data is long enough and only the register
  // range, c95 and c96, is at fault.
  const float constants[8] = {};
  EXPECT_EQ(device_->SetVertexShaderConstant(95, constants, 2), D3DERR_INVALIDCALL);  // past c95
  EXPECT_EQ(device_->SetVertexShader(D3DFVF_NORMAL), D3DERR_INVALIDCALL);             // no position
  // The low bit is set, which Direct3D 8 reserves in vertex format codes, so the value is looked
  // up as a shader handle.
  EXPECT_EQ(device_->SetVertexShader(0x12345679), D3DERR_INVALIDCALL);                // no such shader
  EXPECT_EQ(device_->SetPixelShader(3), D3DERR_INVALIDCALL);
  // Zero is the accepted way to select no pixel shader, unlike the unknown handle 3.
  EXPECT_EQ(device_->SetPixelShader(0), D3D_OK);

  // Draws without a vertex format, without a stream, without indices, of no primitives.
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
  // With a position format in place the next draw gets past the format check and fails for want of
  // a stream.
  device_->SetVertexShader(D3DFVF_XYZ);
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 1), D3DERR_INVALIDCALL);
  // Nine floats make three vertices of 12 bytes, exactly one triangle at the stride passed below.
  const float triangle[9] = {};
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 0, triangle, 12), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->DrawPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(9), 1, triangle, 12), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, nullptr, 12), D3DERR_INVALIDCALL);
  // The same call with nothing wrong succeeds, which shows that the refusals above came from the
  // one argument changed in each.
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 12), D3D_OK);

  // Clearing depth without a depth buffer.
  IDirect3DSurface8* back = nullptr;
  // GetRenderTarget hands out a reference. It is released at the end of the test, since TearDown
  // expects the device's count to reach zero.
  device_->GetRenderTarget(&back);
  // Binding the same colour target with a null depth surface detaches the depth buffer that the
  // device was opened with.
  device_->SetRenderTarget(back, nullptr);
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  // A count of one rectangle contradicts the null rectangle pointer.
  EXPECT_EQ(device_->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  back->Release();
}

TEST_F(ArgumentTest, RefusedLocks) {
  IDirect3DTexture8* texture = nullptr;
  // ASSERT rather than EXPECT, because the rest of the test dereferences the texture.
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  D3DLOCKED_RECT locked{};
  // The right edge, 12, lies beyond the 8 texel wide level, although the left edge is inside.
  const RECT outside{4, 4, 12, 6};
  EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL);  // no such level
  EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);                     // not locked
  const RECT inside{2, 3, 4, 5};
  ASSERT_EQ(texture->LockRect(0, &locked, &inside, 0), D3D_OK);
  // The pitch belongs to the whole level, 8 texels of 4 bytes, not to the locked rectangle, whose
  // rows are only 2 texels or 8 bytes wide.
  EXPECT_EQ(locked.Pitch, 32);
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);  // locked twice
  // This unlock succeeds because the refused second lock did not disturb the first one.
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  IDirect3DSurface8* depth = nullptr;
  device_->GetDepthStencilSurface(&depth);
  EXPECT_EQ(depth->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);  // depth is not lockable
  depth->Release();
  texture->Release();
}

// A refused call says so on the debugger output (stderr): the call, the
// check or the reason, once however often the mistake is made.
TEST_F(ArgumentTest, RefusalsNameTheCallOnce) {
  // The captured text is compared whole, so any other output on stderr during the loop also fails
  // the test.
  testing::internal::CaptureStderr();
  // Three rounds make six refused calls but must print only two lines, one for each kind of
  // mistake.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(device_->SetMaterial(nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->GetClipStatus(nullptr), D3DERR_INVALIDCALL);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "d3d8: SetMaterial: invalid call: !material\n"
            "d3d8: GetClipStatus: invalid call: not offered by this device\n");
}

// The draw calls share their checks; a refusal there names the call made,
// once per call. (Each check prints once per process: these are checks no
// other test makes of these calls.)
TEST_F(ArgumentTest, SharedDrawChecksNameTheCallMade) {
  IDirect3DIndexBuffer8* indices = nullptr;
  ASSERT_EQ(device_->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices), D3D_OK);
  const float vertex[3] = {};
  const std::uint16_t index[3] = {};
  testing::internal::CaptureStderr();
  for (int frame = 0; frame < 2; ++frame) {
    ASSERT_EQ(device_->SetIndices(indices, 0), D3D_OK);  // DrawIndexedPrimitiveUP unsets them
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 0), D3DERR_INVALIDCALL);
    // One primitive, with no vertex format set.
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertex, sizeof(vertex)), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 1, 1, index, D3DFMT_INDEX16, vertex,
                                              sizeof(vertex)),
              D3DERR_INVALIDCALL);
  }
  const std::string none = ": invalid call: primitives == 0 || primitives > kMaxPrimitives\n";
  const std::string noFormat = ": invalid call: !call.layout || call.layout->elements.empty()\n";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "d3d8: DrawPrimitive" + none + "d3d8: DrawIndexedPrimitive" + none +
                                                        "d3d8: DrawPrimitiveUP" + noFormat +
                                                        "d3d8: DrawIndexedPrimitiveUP" + noFormat);
  indices->Release();
}

}  // namespace
}  // namespace d3d8test
