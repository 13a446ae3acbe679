/*
 * Splits the work into what is fixed and what depends on time. The constructor loads the picture
 * and sets up geometry, view, projection and blend states once; update turns the time into a world
 * matrix and a texture factor; render sends all of it to the device. Since render reads only what
 * update stored, update has to run first for a frame to show its own time.
 */
#include "transitions/TextLayer.h"

#include "graphics/D3DHandler.h"
#include "graphics/ScreenQuad.h"
#include "graphics/Textures.h"
#include "host/Errors.h"
#include "renderers/HostServices.h"
#include "renderers/VirtualScreen.h"
#include "sdk/StateManager.h"

CTextLayer::CTextLayer(std::string transitionName, DWORD startTime, DWORD endTime,
                       const std::string& pictureFile)
    : CTransition(std::move(transitionName), startTime, endTime) {
  renderState.Init();
  const GlobalObject& services = PublishedServices();
  // Has to precede the quad: the load fills imageInfo, whose width and height size the geometry
  // below.
  if (!LoadTexture(pictureFile.c_str(), services.device, services.loader, texture.Receive(), &imageInfo))
    throw CZEK_Exception("unable to load texture: %s", pictureFile.c_str());
  quad = std::make_unique<VertexList>(services.device, sizeof(ScreenQuadVertex), D3DUSAGE_WRITEONLY,
                                      D3DPOOL_DEFAULT);
  quadIndices = std::make_unique<IndexList>(services.device);
  AddVirtualScreenPicture(*quad, *quadIndices, static_cast<float>(imageInfo.Width),
                          static_cast<float>(imageInfo.Height), services.deviceManager->creationWidth,
                          services.deviceManager->creationHeight);
  VirtualScreenMatrices(view, projection);
  D3DXMatrixIdentity(&world);

  renderState.alphaBlendEnable = TRUE;
  renderState.srcBlend = D3DBLEND_SRCALPHA;
  renderState.destBlend = D3DBLEND_INVSRCALPHA;
  renderState.zEnable = FALSE;
  renderState.zWriteEnable = FALSE;
  renderState.lighting = FALSE;
  // Colour comes from the texture alone, so the texture factor fades the picture without darkening
  // it.
  renderState.SetColorOp(0, D3DTOP_SELECTARG1);
  renderState.colorArg1[0] = D3DTA_TEXTURE;
  renderState.SetAlphaOp(0, D3DTOP_MODULATE);  // the picture's alpha times the opacity
  renderState.alphaArg1[0] = D3DTA_TEXTURE;
  renderState.alphaArg2[0] = D3DTA_TFACTOR;
  renderState.SetTexture(0, texture.get());
}

CTextLayer::~CTextLayer() = default;

// Keys are appended unsorted, and the lookup relies on ascending times. Two keys with equal times
// make a jump: the first holds at that time, the second just after it.
void CTextLayer::addPositionKey(float time, D3DXVECTOR2 position) {
  positionKeys.push_back({time, position.x, position.y});
}

void CTextLayer::addOpacityKey(float time, float opacity) { opacityKeys.push_back({time, opacity}); }

bool CTextLayer::update(DWORD timeMs) {
  // The subtraction is unsigned, so a time before startMs wraps to a huge value and lands after
  // the last key.
  const float s = KeyTime(timeMs - startMs);
  float x = 0.0f, y = 0.0f;
  InterpolatePosition(positionKeys, s, x, y);
  const DWORD b = OpacityByte(InterpolateOpacity(opacityKeys, s));
  // Copies the byte into all four channels, e.g. 85 (0x55) gives 0x55555555; only alpha is used in
  // stage 0.
  renderState.textureFactor = b * 0x01010101u;
  // The untranslated quad's corner is the virtual screen's top left; y grows down.
  D3DXMatrixTranslation(&world, x, -y, 0.0f);
  return true;
}

bool CTextLayer::render() {
  const GlobalObject* services = PublishedServicesIfAny();
  if (!services) return false;
  IDirect3DDevice8* device = services->device;
  // The picture keeps its size on the virtual screen, which fills the viewport.
  D3DVIEWPORT8 viewport{};
  device->GetViewport(&viewport);
  // Chosen per frame from the size on screen: in a 320 x 240 viewport a 512 x 32 picture covers
  // 256 x 16 pixels.
  renderState.mipFilter[0] =
      PictureMipFilter(texture.get(), static_cast<float>(imageInfo.Width) * viewport.Width / kVirtualWidth,
                       static_cast<float>(imageInfo.Height) * viewport.Height / kVirtualHeight);
  device->BeginScene();
  services->stateManager->Apply(renderState);
  device->SetTransform(D3DTS_WORLD, &world);
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->SetStreamSource(0, quad->buffer, sizeof(ScreenQuadVertex));
  device->SetIndices(quadIndices->buffer, 0);
  device->SetVertexShader(D3DFVF_XYZ | D3DFVF_TEX1);
  // Without both buffers the draw is skipped, yet the scene is still closed and the result is
  // true.
  if (quad->buffer && quadIndices->buffer)
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, quad->count, 0, 2);
  device->EndScene();
  return true;
}
