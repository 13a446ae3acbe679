#include "host/Transition.h"

#include <d3d8.h>

#include "host/Overlay.h"
#include "host/PublishedDevice.h"

CTransition::CTransition(std::string transitionName, DWORD startTime, DWORD endTime)
    : name(std::move(transitionName)), startMs(startTime), endMs(endTime) {}

CTransition::~CTransition() = default;

bool CTransition::preinit() { return true; }

bool CTransition::start() {
  // Between frames these are the back buffer and its depth surface. Each Get
  // adds a reference, which the destructor gives back.
  if (IDirect3DDevice8* device = PublishedDevice()) {
    if (!savedTarget) device->GetRenderTarget(savedTarget.Receive());
    if (!savedDepthStencil) device->GetDepthStencilSurface(savedDepthStencil.Receive());
  }
  for (COverlay* overlay : overlays) {
    if (!overlay->prepare()) return false;
  }
  return true;
}

bool CTransition::render() { return true; }

bool CTransition::update(DWORD /*timeMs*/) { return true; }

bool CTransition::finish() { return true; }

void CTransition::addRenderer(CRenderer* renderer, bool clearTargetFlag, bool clearDepthFlag) {
  renderers.push_back(renderer);
  clearTarget.push_back(clearTargetFlag);
  clearDepth.push_back(clearDepthFlag);
}
