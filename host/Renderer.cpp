/*
 * Gives renderers their common handling of parts and overlays: preinit and PrepareOnce pass the
 * call on to the overlays, and deinit gives up the parts, whose use counts are shared between
 * renderers.
 */
#include "host/Renderer.h"

#include "host/DemoManager.h"
#include "host/Overlay.h"
#include "sdk/DemoPart.h"

CRenderer::CRenderer(std::string rendererName) : name(std::move(rendererName)) {}

CRenderer::~CRenderer() = default;

bool CRenderer::preinit() {
  for (COverlay* overlay : overlays) {
    if (!overlay->preinit()) return false;
  }
  return true;
}

bool CRenderer::deinit() {
  for (DemoPart* part : parts) {
    // With a count of 2, the first renderer leaves 1 and skips the part's deinit; the second
    // reaches 0 and calls it.
    if (--part->useCount == 0 && !part->deinit()) return false;
  }
  parts.clear();
  return true;
}

bool CRenderer::PrepareOnce() {
  if (prepared) return true;
  prepared = true;  // set first: a later call succeeds even if this one fails
  for (const DemoPart* part : parts) {
    partStartTimes.push_back(FindPartFirstUse(std::string(part->name.view())));
  }
  for (COverlay* overlay : overlays) {
    if (!overlay->prepare()) return false;
  }
  return true;
}
