#include "renderers/ZoomBlurRenderer.h"

#include <cstring>

#include "graphics/RenderTargets.h"
#include "graphics/Textures.h"
#include "host/Errors.h"
#include "renderers/HostServices.h"
#include "renderers/ZoomBlurCopies.h"
#include "sdk/DemoPart.h"
#include "sdk/StateManager.h"

namespace {

// Fixed function over two streams: position and weight, then the copy's
// texture coordinate, which update rewrites every frame.
constexpr DWORD kDeclaration[] = {
    D3DVSD_STREAM(0),
    D3DVSD_REG(0, D3DVSDT_FLOAT3),    // v0: position
    D3DVSD_REG(5, D3DVSDT_D3DCOLOR),  // v5: diffuse, the weight
    D3DVSD_STREAM(1),
    D3DVSD_REG(7, D3DVSDT_FLOAT2),  // v7: texture coordinate 0
    D3DVSD_END(),
};
static_assert(kDeclaration[0] == 0x20000000 && kDeclaration[1] == 0x40020000 &&
              kDeclaration[2] == 0x40040005 && kDeclaration[3] == 0x20000001 &&
              kDeclaration[4] == 0x40010007 && kDeclaration[5] == 0xFFFFFFFF);

}  // namespace

CZoomBlurRenderer::CZoomBlurRenderer(std::string rendererName, std::string partName, int copies,
                                     DWORD motionStart, float motionPeriod, float zoom, bool frozen,
                                     DWORD frozenTime)
    : CRenderer(std::move(rendererName), std::move(partName)),
      stripCount(copies),
      vertexCount(copies * 4),
      startTime(motionStart),
      period(motionPeriod),
      zoomAmount(zoom),
      freeze(frozen),
      freezeTime(frozenTime) {
  states.Init();
  IDirect3DDevice8* device = PublishedServices().device;
  // Without the buffer the renderer draws nothing; render checks for it.
  device->CreateVertexBuffer(static_cast<UINT>(vertexCount) * sizeof(TexCoord),
                             D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, texCoords.Receive());

  quadVertices = std::make_unique<VertexList>(device, sizeof(ZoomBlurVertex), D3DUSAGE_WRITEONLY,
                                              D3DPOOL_DEFAULT);
  quadIndices = std::make_unique<IndexList>(device);
  for (int i = 0; i < stripCount; ++i) {
    // Every copy has the same corners; only weight and coordinates differ.
    const D3DCOLOR weight = ZoomBlurWeight(i, stripCount) << 24;
    const ZoomBlurVertex corners[4] = {
        {-5, 5, 0, weight}, {5, 5, 0, weight}, {5, -5, 0, weight}, {-5, -5, 0, weight}};
    for (const ZoomBlurVertex& corner : corners) quadVertices->Add(&corner);
    const auto b = static_cast<std::uint16_t>(4 * i);
    for (const int offset : {0, 2, 3, 0, 1, 2}) quadIndices->Add(static_cast<std::uint16_t>(b + offset));
  }
  quadVertices->Upload();
  quadIndices->Upload();

  if (FAILED(device->CreateVertexShader(kDeclaration, nullptr, &vertexShader, 0)))
    throw CZEK_Exception("unable to create vertex shader..");

  states.zEnable = FALSE;
  states.zWriteEnable = FALSE;
  states.cullMode = D3DCULL_NONE;
  states.lighting = FALSE;
  states.alphaBlendEnable = TRUE;
  states.srcBlend = D3DBLEND_SRCALPHA;
  states.destBlend = D3DBLEND_ONE;  // the copies add up
  states.SetColorOp(0, D3DTOP_SELECTARG1);
  states.colorArg1[0] = D3DTA_TEXTURE;
  states.SetAlphaOp(0, D3DTOP_SELECTARG1);
  states.alphaArg1[0] = D3DTA_DIFFUSE;

  // A 10 x 10 view of the 10 x 10 copies: each covers the viewport exactly.
  D3DXMatrixOrthoLH(&projection, 10.0f, 10.0f, 1.0f, 1000.0f);
  const D3DXVECTOR3 eye(0.0f, 0.0f, -10.0f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixIdentity(&world);
}

// update never leaves texCoords locked, so there is nothing to unlock.
CZoomBlurRenderer::~CZoomBlurRenderer() = default;

bool CZoomBlurRenderer::update(DWORD timeMs) {
  animTime = freeze ? freezeTime : timeMs;
  BYTE* bytes = nullptr;
  // A failed lock keeps the previous frame's coordinates.
  if (texCoords && SUCCEEDED(texCoords->Lock(0, 0, &bytes, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK))) {
    const std::vector<TexCoord> corners =
        ZoomBlurTexCoords(animTime - startTime, stripCount, period, zoomAmount);
    std::memcpy(bytes, corners.data(), corners.size() * sizeof(TexCoord));
    texCoords->Unlock();
  }
  if (partStartTimes.empty()) return false;  // not prepared yet
  return parts.front()->update(static_cast<std::int32_t>(timeMs - partStartTimes.front()));
}

bool CZoomBlurRenderer::render(IDirect3DSurface8* target, IDirect3DSurface8* depthStencil,
                               const D3DVIEWPORT8*) {
  const GlobalObject* services = PublishedServicesIfAny();
  if (!services) return false;
  IDirect3DDevice8* device = services->device;
  device->BeginScene();
  SetTextureTarget(device, g_maskTexture, g_maskDepth);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
  if (!parts.front()->render()) return false;
  device->SetRenderTarget(target, depthStencil);
  device->SetTransform(D3DTS_WORLD, &world);
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  states.SetTexture(0, g_maskTexture);
  device->SetStreamSource(0, quadVertices->buffer, sizeof(ZoomBlurVertex));
  device->SetStreamSource(1, texCoords.get(), sizeof(TexCoord));
  device->SetVertexShader(vertexShader);
  device->SetIndices(quadIndices->buffer, 0);
  services->stateManager->Apply(states);
  // Without its buffers the renderer draws nothing rather than whatever is bound.
  if (quadVertices->buffer && quadIndices->buffer && texCoords)
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(vertexCount), 0,
                                 static_cast<UINT>(stripCount) * 2);
  device->EndScene();
  return true;
}
