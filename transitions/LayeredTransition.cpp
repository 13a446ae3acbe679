/*
 * Stacks renderers in list order on the back buffer, then draws overlays in a second pass so that
 * no later renderer covers them. start, update and render each stop at the first renderer that
 * reports failure, which leaves the remaining ones untouched for that call.
 */
#include "transitions/LayeredTransition.h"

#include "graphics/RenderTargets.h"
#include "host/Overlay.h"
#include "host/Renderer.h"
#include "renderers/HostServices.h"
#include "transitions/ClearForRenderer.h"
#include "transitions/OverlayCalls.h"

CLayeredTransition::CLayeredTransition(std::string transitionName, DWORD startTime, DWORD endTime)
    : CTransition(std::move(transitionName), startTime, endTime) {}

bool CLayeredTransition::start() {
  if (!CTransition::start()) return false;
  for (CRenderer* renderer : renderers) {
    if (!renderer->prepare()) return false;
  }
  return true;
}

bool CLayeredTransition::update(DWORD timeMs) {
  for (CRenderer* renderer : renderers) {
    if (!renderer->update(timeMs)) return false;
    UpdateOverlays(renderer->overlays, timeMs);
  }
  UpdateOverlays(overlays, timeMs);
  return true;
}

bool CLayeredTransition::render() {
  const GlobalObject* services = PublishedServicesIfAny();
  if (!services) return false;
  IDirect3DDevice8* device = services->device;
  ClearForRenderer(*this, 0, device);
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    if (!renderers[i]->render(g_backBuffer, g_backDepth, &g_screenViewport)) return false;
    // Prepares the surface for the next renderer; after the last one the index is out of range and
    // nothing is cleared.
    ClearForRenderer(*this, i + 1, device);
  }
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    const std::vector<COverlay*>& own = renderers[i]->overlays;
    for (std::size_t j = 0; j < own.size(); ++j) {
      if (i > 0) {
        const std::vector<COverlay*>& before = renderers[i - 1]->overlays;
        // With {A, B} before, an own list {A} skips A, but {A, B, C} is longer and is drawn whole.
        if (before.size() >= own.size() && before[j] == own[j]) continue;
      }
      own[j]->render(g_backBuffer, g_backDepth, g_screenViewport.Width, g_screenViewport.Height);
    }
  }
  RenderOverlaysOnScreen(overlays);
  return true;
}
