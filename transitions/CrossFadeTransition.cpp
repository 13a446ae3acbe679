/*
 * Draws two renderers into separate surfaces and mixes them with a screen-filling quad. The
 * constructor builds the quad, its shader and a fixed render state; update stores the time, and
 * render derives the opacity from it, so update has to come first in each frame. The off-screen
 * texture and its depth surface are globals shared with other code, and render leaves the back
 * buffer as the current target when it succeeds.
 */
#include "transitions/CrossFadeTransition.h"

#include <cstdint>

#include "graphics/RenderTargets.h"
#include "graphics/Shaders.h"
#include "graphics/Textures.h"
#include "host/Renderer.h"
#include "renderers/HostServices.h"
#include "sdk/StateManager.h"
#include "transitions/ClearForRenderer.h"
#include "transitions/OverlayCalls.h"

namespace {

// Must agree with CrossFadeVertex: four floats of position, then two of texture coordinate, 24
// bytes in one stream.
constexpr DWORD kDeclaration[] = {
    D3DVSD_STREAM(0),
    D3DVSD_REG(0, D3DVSDT_FLOAT4),  // v0: clip-space position
    D3DVSD_REG(7, D3DVSDT_FLOAT2),  // v7: texture coordinate
    D3DVSD_END(),
};
// Pins the encoded tokens: 0x40030000 loads four floats into register 0, 0x40010007 two floats
// into register 7.
static_assert(kDeclaration[0] == 0x20000000 && kDeclaration[1] == 0x40030000 &&
              kDeclaration[2] == 0x40010007 && kDeclaration[3] == 0xFFFFFFFF);

// The whole of `surface`, as SetRenderTarget makes the viewport.
D3DVIEWPORT8 WholeSurface(IDirect3DSurface8* surface) {
  // A null surface or a failed GetDesc leaves this 0 x 0 size with the full depth range.
  D3DVIEWPORT8 whole{0, 0, 0, 0, 0.0f, 1.0f};
  D3DSURFACE_DESC desc{};
  if (surface && SUCCEEDED(surface->GetDesc(&desc))) {
    whole.Width = desc.Width;
    whole.Height = desc.Height;
  }
  return whole;
}

}  // namespace

// With start 1000 and end 3000, time 2000 gives 255 * 1000 / 2000 = 127.5, cut to 127. A time
// before startMs wraps to a huge elapsed value, which gives 255 for a positive span; a negative
// span gives 0.
DWORD CrossFadeOpacity(DWORD timeMs, DWORD startMs, DWORD endMs) {
  const auto span = static_cast<std::int32_t>(endMs - startMs);
  if (span == 0) return 255;
  const float a = 255.0f * static_cast<float>(timeMs - startMs) / static_cast<float>(span);
  if (!(a > 0.0f)) return 0;
  if (a >= 255.0f) return 255;
  return static_cast<DWORD>(a);
}

CCrossFadeTransition::CCrossFadeTransition(std::string transitionName, DWORD startTime,
                                           DWORD endTime)
    : CTransition(std::move(transitionName), startTime, endTime) {
  const GlobalObject& services = PublishedServices();
  IDirect3DDevice8* device = services.device;
  quad = std::make_unique<VertexList>(device, sizeof(CrossFadeVertex), D3DUSAGE_WRITEONLY,
                                      D3DPOOL_DEFAULT);
  // Clockwise from the top left; v is 0 at the top edge, where clip-space y is 1.
  const CrossFadeVertex corners[] = {
      {-1, 1, 0, 1, 0, 0}, {1, 1, 0, 1, 1, 0}, {1, -1, 0, 1, 1, 1}, {-1, -1, 0, 1, 0, 1}};
  for (const CrossFadeVertex& corner : corners) quad->Add(&corner);
  quad->Upload();
  quadIndices = std::make_unique<IndexList>(device);
  // Two triangles that share the diagonal from corner 0 to corner 2.
  for (const std::uint16_t index : {0, 2, 3, 0, 1, 2}) quadIndices->Add(index);
  quadIndices->Upload();

  // The exception is a plain const char*, so a handler for exception classes does not catch it.
  if (!CreateShaderFromFile(device, "shaders\\ScreenSpaceTexture.vso", services.loader,
                            kDeclaration, 0, kVertexShader, &vertexShader))
    throw "unable to create vertex shader..";

  renderState.Init();
  renderState.alphaBlendEnable = TRUE;
  renderState.srcBlend = D3DBLEND_SRCALPHA;
  renderState.destBlend = D3DBLEND_INVSRCALPHA;
  renderState.zEnable = FALSE;
  renderState.zWriteEnable = FALSE;
  renderState.cullMode = D3DCULL_NONE;
  renderState.lighting = FALSE;
  renderState.wrap[0] = 0;
  renderState.SetColorOp(0, D3DTOP_SELECTARG1);
  renderState.colorArg1[0] = D3DTA_TEXTURE;
  renderState.SetAlphaOp(0, D3DTOP_SELECTARG1);
  // Alpha comes from the texture factor alone, so the alpha that the incoming layer leaves in its
  // target has no effect on the blend.
  renderState.alphaArg1[0] = D3DTA_TFACTOR;
  renderState.SetTexture(0, g_crossFadeTarget);
}

// The vertex shader is left to the device, which frees it when it is
// released: the demo manager destroys transitions after the device is gone.
CCrossFadeTransition::~CCrossFadeTransition() = default;

bool CCrossFadeTransition::start() {
  if (!CTransition::start()) return false;
  // Any number of renderers is accepted here; update and render are what insist on two.
  for (std::size_t i = 0; i < renderers.size() && i < 2; ++i) renderers[i]->prepare();
  return true;
}

bool CCrossFadeTransition::update(DWORD timeMs) {
  // Kept even when the update then fails, since render takes its opacity from it.
  lastTimeMs = timeMs;
  if (renderers.size() != 2) return false;
  if (!renderers[0]->update(timeMs)) return false;
  if (!renderers[1]->update(timeMs)) return false;
  UpdateOverlays(renderers[0]->overlays, timeMs);
  UpdateOverlays(renderers[1]->overlays, timeMs);
  UpdateOverlays(overlays, timeMs);
  return true;
}

bool CCrossFadeTransition::render() {
  if (renderers.size() != 2) return false;
  const GlobalObject* services = PublishedServicesIfAny();
  if (!services) return false;
  IDirect3DDevice8* device = services->device;
  // Stays null when there is no texture or its surface cannot be had; the incoming viewport is
  // then 0 x 0.
  IDirect3DSurface8* offScreen = nullptr;
  if (g_crossFadeTarget && SUCCEEDED(g_crossFadeTarget->GetSurfaceLevel(0, &offScreen)))
    offScreen->Release();  // the texture keeps its surface alive

  // The outgoing layer into the back buffer, the current target.
  ClearForRenderer(*this, 0, device);
  viewport = WholeSurface(savedTarget.get());
  renderers[0]->render(savedTarget.get(), savedDepthStencil.get(), &viewport);
  RenderOverlays(renderers[0]->overlays, savedTarget.get(), savedDepthStencil.get(), viewport.Width,
                 viewport.Height);

  // The incoming layer into the off-screen target.
  SetTextureTarget(device, g_crossFadeTarget, g_crossFadeDepth);
  // Has to follow the target switch: the clear acts on the current surface and would otherwise
  // wipe the outgoing picture.
  ClearForRenderer(*this, 1, device);
  viewport = WholeSurface(offScreen);
  renderers[1]->render(offScreen, g_crossFadeDepth, &viewport);
  RenderOverlays(renderers[1]->overlays, offScreen, g_crossFadeDepth, viewport.Width,
                 viewport.Height);

  // The off-screen picture blended over the back buffer.
  device->BeginScene();
  // The quad samples the off-screen texture, which must no longer be the render target by then.
  device->SetRenderTarget(g_backBuffer, g_backDepth);
  // Copies the opacity into all four bytes, so 127 becomes 0x7F7F7F7F; the stage reads only the
  // alpha byte.
  renderState.textureFactor = CrossFadeOpacity(lastTimeMs, startMs, endMs) * 0x01010101u;
  services->stateManager->Apply(renderState);
  device->SetVertexShader(vertexShader);
  device->SetIndices(quadIndices->buffer, 0);
  device->SetStreamSource(0, quad->buffer, sizeof(CrossFadeVertex));
  if (quad->buffer && quadIndices->buffer)
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
  device->EndScene();

  // Drawn after the blend, so the transition's own overlays do not fade.
  RenderOverlaysOnScreen(overlays);
  return true;
}
