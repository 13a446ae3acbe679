/*
 * Adds one picture over the whole viewport, with a brightness that follows the music. The
 * constructor needs the host services published and does the lasting work: it loads the texture,
 * uploads the quad and fixes the blend states and matrices. Each render then works out a grey,
 * puts it into the shared state set as the texture factor, applies that set and draws. The ring of
 * levels carries over from frame to frame.
 */
#include "renderers/PictureOverlay.h"

#include <cstdint>

#include "graphics/ScreenQuad.h"
#include "graphics/Textures.h"
#include "music/Music.h"
#include "renderers/HostServices.h"
#include "sdk/StateManager.h"

CPictureOverlay::CPictureOverlay(std::string overlayName, const std::string& fileName, int firstBand,
                                 int endBand, float levelGain, float startLevel)
    : COverlay(std::move(overlayName)),
      firstBin(firstBand),
      endBin(endBand),
      gain(levelGain),
      baseLevel(startLevel) {
  states.Init();
  const GlobalObject& services = PublishedServices();
  if (!LoadTexture(fileName.c_str(), services.device, services.loader, texture.Receive(), nullptr))
    throw std::string("unable to load texture: ") + fileName;

  quadVertices = std::make_unique<VertexList>(services.device, sizeof(ScreenQuadVertex),
                                              D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
  // Position, then u and v: y points up but v runs down, so the top corners have v = 0.
  const ScreenQuadVertex corners[] = {
      {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {1, -1, 0, 1, 1}, {-1, -1, 0, 0, 1}};
  for (const ScreenQuadVertex& corner : corners) quadVertices->Add(&corner);
  quadVertices->Upload();
  quadIndices = std::make_unique<IndexList>(services.device);
  for (const std::uint16_t index : {0, 1, 2, 0, 2, 3}) quadIndices->Add(index);
  quadIndices->Upload();

  states.zWriteEnable = FALSE;
  states.zEnable = FALSE;
  states.lighting = FALSE;
  states.alphaBlendEnable = TRUE;
  states.srcBlend = D3DBLEND_ONE;  // the picture is added
  states.destBlend = D3DBLEND_ONE;
  states.SetColorOp(0, D3DTOP_MODULATE);
  states.colorArg1[0] = D3DTA_TEXTURE;
  states.colorArg2[0] = D3DTA_TFACTOR;
  states.SetTexture(0, texture.get());

  // A 2 x 2 view of the 2 x 2 quad: it covers the viewport exactly.
  D3DXMatrixOrthoLH(&projection, 2.0f, 2.0f, 1.0f, 10.0f);
  // The eye sits 5 units before the quad's plane, inside the depth range 1 to 10.
  const D3DXVECTOR3 eye(0.0f, 0.0f, -5.0f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixIdentity(&world);
}

CPictureOverlay::~CPictureOverlay() = default;

DWORD CPictureOverlay::NextGrey(const float* spectrum) {
  float x = baseLevel;
  if (spectrum) {
    for (int band = firstBin; band < endBin; ++band) x += spectrum[band];
    // With baseLevel 10 and three bands of 30, 40 and 40, this stores 120 / 4 = 30, which adds 3
    // to the mean. The ring starts at zero, so the level builds up over the first ten frames.
    levels[levelIndex] = x / static_cast<float>(endBin - firstBin + 1);
    levelIndex = (levelIndex + 1) % 10;
    x = 0.0f;
    for (const float level : levels) x += level;
    x *= 0.1f;
  }
  x *= gain;
  // Clamping comes before the cast, as converting an out-of-range float to DWORD is undefined.
  if (x > 255.0f) x = 255.0f;
  if (x < 0.0f) x = 0.0f;
  return static_cast<DWORD>(x);
}

bool CPictureOverlay::render(IDirect3DSurface8*, IDirect3DSurface8*, DWORD, DWORD) {
  const GlobalObject* services = PublishedServicesIfAny();
  if (!services) return false;
  IDirect3DDevice8* device = services->device;
  device->BeginScene();
  device->SetTransform(D3DTS_WORLD, &world);
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  // The grey fits in one byte, so the product copies it without carries: 0x80 gives 0x80808080.
  states.textureFactor = NextGrey(g_spectrum) * 0x01010101u;  // grey with alpha g
  D3DVIEWPORT8 viewport{};  // the quad covers it
  device->GetViewport(&viewport);
  states.mipFilter[0] = PictureMipFilter(texture.get(), static_cast<float>(viewport.Width),
                                         static_cast<float>(viewport.Height));
  services->stateManager->Apply(states);
  device->SetVertexShader(D3DFVF_XYZ | D3DFVF_TEX1);
  device->SetStreamSource(0, quadVertices->buffer, sizeof(ScreenQuadVertex));
  device->SetIndices(quadIndices->buffer, 0);
  if (quadVertices->buffer && quadIndices->buffer)
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
  device->EndScene();
  return true;
}
