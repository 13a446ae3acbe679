/*
 * Runs one renderer through prepare, update and render, drawing to the back buffer. Overlays come
 * after the renderer in both update and render, its own list before the transition's, so a
 * renderer that fails skips both lists.
 */
#include "transitions/SingleTransition.h"

#include "graphics/RenderTargets.h"
#include "host/Renderer.h"
#include "renderers/HostServices.h"
#include "transitions/ClearForRenderer.h"
#include "transitions/OverlayCalls.h"

CSingleTransition::CSingleTransition(std::string transitionName, DWORD startTime, DWORD endTime)
    : CTransition(std::move(transitionName), startTime, endTime) {}

bool CSingleTransition::start() {
  if (!CTransition::start()) return false;
  // Only an empty list fails here; a second renderer is noticed later, by update and render.
  if (renderers.empty()) return false;
  return renderers.front()->prepare();
}

bool CSingleTransition::update(DWORD timeMs) {
  if (renderers.size() != 1) return false;
  CRenderer* renderer = renderers.front();
  if (!renderer->update(timeMs)) return false;
  UpdateOverlays(renderer->overlays, timeMs);
  UpdateOverlays(overlays, timeMs);
  return true;
}

bool CSingleTransition::render() {
  const GlobalObject* services = PublishedServicesIfAny();
  if (!services) return false;
  ClearForRenderer(*this, 0, services->device);
  if (renderers.size() != 1) return false;
  CRenderer* renderer = renderers.front();
  if (!renderer->render(g_backBuffer, g_backDepth, &g_screenViewport)) return false;
  RenderOverlaysOnScreen(renderer->overlays);
  RenderOverlaysOnScreen(overlays);
  return true;
}
