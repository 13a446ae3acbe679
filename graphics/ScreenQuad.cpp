/*
 * Builds one quad in clip space and draws a texture with it over the current viewport.
 * CreateScreenQuad makes the shader first and then uploads vertices and indices;
 * DrawTextureFullScreen needs all three and otherwise returns without drawing. They live in
 * globals until ReleaseScreenQuad, which must run while the device still exists.
 */
#include "graphics/ScreenQuad.h"

#include <d3dx8.h>

#include "graphics/D3DHandler.h"
#include "graphics/Shaders.h"
#include "sdk/StateManager.h"

DWORD screenShader = 0;
std::unique_ptr<VertexList> screenQuadVertices;
std::unique_ptr<IndexList> screenQuadIndices;

namespace {

// Clip-space position through c0..c3, texture coordinate passed on.
constexpr char kScreenShaderText[] =
    "vs.1.0             \ndp4    oPos.x,\tv0, c0      \ndp4    oPos.y, v0, c1      \ndp4    oPos.z, v0, c2      \ndp4    oPos.w, v0, c3      \nmov\toT0.xy, v7\t\t\t\n";

constexpr DWORD kScreenDeclaration[] = {
    D3DVSD_STREAM(0),
    D3DVSD_REG(0, D3DVSDT_FLOAT3),  // v0: position
    D3DVSD_REG(7, D3DVSDT_FLOAT2),  // v7: texture coordinate
    D3DVSD_END(),
};
// Pins the encoded tokens at compile time; the register numbers must match v0 and v7 in the shader
// text.
static_assert(kScreenDeclaration[0] == 0x20000000 && kScreenDeclaration[1] == 0x40020000 &&
              kScreenDeclaration[2] == 0x40010007 && kScreenDeclaration[3] == 0xFFFFFFFF);

}  // namespace

bool CreateScreenQuad(CD3DHandler* handler) {
  IDirect3DDevice8* device = handler->device;
  if (!CreateShaderFromText(device, kScreenShaderText, kScreenDeclaration, 0, kVertexShader,
                            &screenShader)) {
    screenShader = 0;
    return false;
  }
  const float du = 1.0f / static_cast<float>(handler->creationWidth);
  const float dv = 1.0f / static_cast<float>(handler->creationHeight);
  // For 800 by 600, du is 0.00125 and dv about 0.00167, so u runs from 0.00125 to 1.00125. The
  // order is top left, top right, bottom left, bottom right.
  const ScreenQuadVertex corners[] = {
      {-1, 1, 0, du, dv},
      {1, 1, 0, 1 + du, dv},
      {-1, -1, 0, du, 1 + dv},
      {1, -1, 0, 1 + du, 1 + dv},
  };
  screenQuadVertices = std::make_unique<VertexList>(device, sizeof(ScreenQuadVertex),
                                                    D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
  for (const ScreenQuadVertex& corner : corners) screenQuadVertices->Add(&corner);
  // A failed upload does not change the return value; it leaves the buffer null, which the drawing
  // function checks.
  screenQuadVertices->Upload();
  screenQuadIndices = std::make_unique<IndexList>(device);
  // Two triangles sharing the edge between corners 1 and 2, both clockwise on screen.
  for (const std::uint16_t index : {0, 1, 2, 1, 3, 2}) screenQuadIndices->Add(index);
  screenQuadIndices->Upload();
  return true;
}

void ReleaseScreenQuad(IDirect3DDevice8* device) {
  screenQuadVertices.reset();
  screenQuadIndices.reset();
  // The device is used only when a shader exists, so a second call has no effect.
  if (screenShader != 0) device->DeleteVertexShader(screenShader);
  screenShader = 0;
}

void DrawTextureFullScreen(IDirect3DDevice8* device, CZt3_StateManager* stateManager,
                           IDirect3DBaseTexture8* texture) {
  if (!screenShader || !screenQuadVertices || !screenQuadVertices->buffer || !screenQuadIndices ||
      !screenQuadIndices->buffer)
    return;
  RenderStateSet states;
  states.Init();
  states.zEnable = FALSE;
  states.zWriteEnable = FALSE;
  states.SetColorOp(0, D3DTOP_SELECTARG1);
  states.colorArg1[0] = D3DTA_TEXTURE;
  states.SetTexture(0, texture);
  // The coordinates pass 1 at the right and bottom edges; clamping repeats the border texels there
  // instead of wrapping to the opposite side.
  states.addressU[0] = D3DTADDRESS_CLAMP;
  states.addressV[0] = D3DTADDRESS_CLAMP;
  stateManager->Apply(states);
  device->SetVertexShader(screenShader);
  device->SetStreamSource(0, screenQuadVertices->buffer, sizeof(ScreenQuadVertex));
  device->SetIndices(screenQuadIndices->buffer, 0);
  D3DXMATRIX identity;
  // The corners are already in clip space, so the shader's matrix must leave them unchanged.
  D3DXMatrixIdentity(&identity);
  SetMatrixConstants(device, 0, identity);
  device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
}
