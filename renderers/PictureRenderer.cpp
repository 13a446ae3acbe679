/*
 * Draws one picture as an alpha-blended quad on the virtual screen. The constructor does the
 * lasting work: it loads the texture, has the shared helpers fill the buffers and matrices, and
 * sets the states; missing services or an unreadable picture make it throw. render only binds and
 * draws these, so nothing changes from frame to frame and update has no work.
 */
#include "renderers/PictureRenderer.h"

#include "graphics/D3DHandler.h"
#include "graphics/ScreenQuad.h"
#include "graphics/Textures.h"
#include "host/Errors.h"
#include "renderers/HostServices.h"
#include "renderers/VirtualScreen.h"
#include "sdk/StateManager.h"

CPictureRenderer::CPictureRenderer(std::string rendererName, const std::string& fileName)
    : CRenderer(std::move(rendererName)) {
  states.Init();
  const GlobalObject& services = PublishedServices();
  if (!LoadTexture(fileName.c_str(), services.device, services.loader, texture.Receive(), nullptr))
    throw CZEK_Exception("unable to load texture: %s", fileName.c_str());
  quadVertices = std::make_unique<VertexList>(services.device, sizeof(ScreenQuadVertex),
                                              D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
  quadIndices = std::make_unique<IndexList>(services.device);
  // The virtual screen's own size stretches the picture from (-320, 240) to (320, -240), the
  // entire view, whatever its pixel size. The call also uploads both buffers, so no upload follows
  // here.
  AddVirtualScreenPicture(*quadVertices, *quadIndices, kVirtualWidth, kVirtualHeight,
                          services.deviceManager->creationWidth,
                          services.deviceManager->creationHeight);
  VirtualScreenMatrices(view, projection);
  D3DXMatrixIdentity(&world);
  states.lighting = FALSE;
  states.zWriteEnable = FALSE;
  states.zEnable = FALSE;
  states.alphaBlendEnable = TRUE;
  // A texel with alpha 0.25 gives a quarter of its colour and keeps three quarters of the frame.
  states.srcBlend = D3DBLEND_SRCALPHA;
  states.destBlend = D3DBLEND_INVSRCALPHA;
  states.SetColorOp(0, D3DTOP_SELECTARG1);
  states.colorArg1[0] = D3DTA_TEXTURE;
  states.SetAlphaOp(0, D3DTOP_SELECTARG1);
  states.alphaArg1[0] = D3DTA_TEXTURE;
  states.SetTexture(0, texture.get());
}

CPictureRenderer::~CPictureRenderer() = default;

bool CPictureRenderer::render(IDirect3DSurface8*, IDirect3DSurface8*, const D3DVIEWPORT8*) {
  const GlobalObject* services = PublishedServicesIfAny();
  if (!services) return false;
  IDirect3DDevice8* device = services->device;
  device->BeginScene();
  services->stateManager->Apply(states);
  device->SetTransform(D3DTS_WORLD, &world);
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->SetStreamSource(0, quadVertices->buffer, sizeof(ScreenQuadVertex));
  device->SetIndices(quadIndices->buffer, 0);
  device->SetVertexShader(D3DFVF_XYZ | D3DFVF_TEX1);
  // Without its buffers the quad is skipped, but the scene is still closed and the frame counts as
  // drawn.
  if (quadVertices->buffer && quadIndices->buffer)
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
  device->EndScene();
  return true;
}

bool CPictureRenderer::update(DWORD) { return true; }
