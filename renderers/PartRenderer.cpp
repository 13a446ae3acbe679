/*
 * Puts the first attached part's drawing inside a scene and hands it time relative to its start.
 * The base constructor attaches the part or throws, so parts.front() exists.
 */
#include "renderers/PartRenderer.h"

#include "parts/SharedHostBlock.h"
#include "sdk/DemoPart.h"

CPartRenderer::CPartRenderer(std::string rendererName, std::string partName)
    : CRenderer(std::move(rendererName), std::move(partName)) {}

bool CPartRenderer::render(IDirect3DSurface8*, IDirect3DSurface8*, const D3DVIEWPORT8*) {
  IDirect3DDevice8* device = g_globalObject ? g_globalObject->device : nullptr;
  if (!device) return false;
  device->BeginScene();
  if (!parts.front()->render()) return false;
  device->EndScene();
  return true;
}

bool CPartRenderer::update(DWORD timeMs) {
  // Unsigned 32-bit difference; before prepare there is no start time yet.
  if (partStartTimes.empty()) return false;
  // The signed cast makes earlier moments negative: 900 against a start of 1000 gives -100.
  return parts.front()->update(static_cast<std::int32_t>(timeMs - partStartTimes.front()));
}
