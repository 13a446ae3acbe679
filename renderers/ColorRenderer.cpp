/*
 * Draws no geometry: the picture is a single Clear inside an otherwise empty scene on the host's
 * device. Without complete host services the frame fails before any device call.
 */
#include "renderers/ColorRenderer.h"

#include "renderers/HostServices.h"

CColorRenderer::CColorRenderer(std::string rendererName, D3DCOLOR fillColor)
    : CRenderer(std::move(rendererName)), color(fillColor) {}

bool CColorRenderer::render(IDirect3DSurface8* target, IDirect3DSurface8* depthStencil,
                            const D3DVIEWPORT8*) {
  const GlobalObject* services = PublishedServicesIfAny();
  if (!services) return false;
  IDirect3DDevice8* device = services->device;
  device->BeginScene();
  device->SetRenderTarget(target, depthStencil);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, color, 1.0f, 0);
  device->EndScene();
  return true;
}

bool CColorRenderer::update(DWORD) { return true; }
