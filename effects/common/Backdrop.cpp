/*
 * Fills the current viewport with a vertical gradient between two colours. Create makes a
 * four-vertex buffer once; Draw rewrites it from the viewport on each call, applies its render
 * states and draws the quad. Draw it before the scene, since it ignores depth and paints over what
 * is already there.
 */
#include "effects/common/Backdrop.h"

#include <cstring>

namespace effects {
namespace {

struct ScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR diffuse;
};
// XYZRHW marks the positions as already in screen space, so no transform is applied. The flags
// must match the field order of ScreenVertex.
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
static_assert(sizeof(ScreenVertex) == 20);

}  // namespace

bool Backdrop::Create(IDirect3DDevice8* device) {
  // Buffers in the default pool must be released before a device reset and created again
  // afterwards.
  return SUCCEEDED(device->CreateVertexBuffer(4 * sizeof(ScreenVertex), D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC,
                                              kScreenFvf, D3DPOOL_DEFAULT, quad_.Receive()));
}

void Backdrop::Draw(IDirect3DDevice8* device, CZt3_StateManager& states, D3DCOLOR top, D3DCOLOR bottom) {
  // Without a successful Create there is no buffer, and nothing is drawn.
  if (!quad_) return;
  D3DVIEWPORT8 viewport{};
  device->GetViewport(&viewport);
  // Pixel centres sit on integer coordinates: the quad's edges go half a pixel out.
  const float left = static_cast<float>(viewport.X) - 0.5f;
  // For a viewport at 0 that is 480 high, the edges lie at -0.5 and 479.5.
  const float upper = static_cast<float>(viewport.Y) - 0.5f;
  const float right = left + static_cast<float>(viewport.Width);
  const float lower = upper + static_cast<float>(viewport.Height);
  const ScreenVertex corners[4] = {{left, upper, 0.999f, 1, top},
                                   {right, upper, 0.999f, 1, top},
                                   {left, lower, 0.999f, 1, bottom},
                                   {right, lower, 0.999f, 1, bottom}};
  BYTE* out = nullptr;
  // Discard lets the driver hand out fresh memory while the previous contents may still be in use
  // for drawing.
  if (FAILED(quad_->Lock(0, sizeof(corners), &out, D3DLOCK_DISCARD))) return;
  std::memcpy(out, corners, sizeof(corners));
  quad_->Unlock();

  RenderStateSet set;
  set.Init();
  set.lighting = FALSE;
  set.zEnable = FALSE;
  // With depth writes off, the quad can't hide geometry drawn later.
  set.zWriteEnable = FALSE;
  set.cullMode = D3DCULL_NONE;
  // Selecting the diffuse argument passes the interpolated vertex colour through, whatever texture
  // is bound.
  set.colorArg1[0] = D3DTA_DIFFUSE;
  set.SetColorOp(0, D3DTOP_SELECTARG1);
  set.alphaArg1[0] = D3DTA_DIFFUSE;
  set.SetAlphaOp(0, D3DTOP_SELECTARG1);
  states.Apply(set);
  device->SetVertexShader(kScreenFvf);
  device->SetStreamSource(0, quad_.get(), sizeof(ScreenVertex));
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

}  // namespace effects
