/*
 * Passes one call on to each overlay in list order, so a later overlay draws over an earlier one.
 * The on-screen form reads the back buffer and viewport globals at each call.
 */
#include "transitions/OverlayCalls.h"

#include "graphics/RenderTargets.h"
#include "host/Overlay.h"

void UpdateOverlays(const std::vector<COverlay*>& overlays, DWORD timeMs) {
  for (COverlay* overlay : overlays) overlay->update(timeMs);
}

void RenderOverlays(const std::vector<COverlay*>& overlays, IDirect3DSurface8* target,
                    IDirect3DSurface8* depthStencil, DWORD width, DWORD height) {
  for (COverlay* overlay : overlays) overlay->render(target, depthStencil, width, height);
}

void RenderOverlaysOnScreen(const std::vector<COverlay*>& overlays) {
  RenderOverlays(overlays, g_backBuffer, g_backDepth, g_screenViewport.Width,
                 g_screenViewport.Height);
}
