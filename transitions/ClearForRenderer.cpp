/*
 * Turns one renderer's two flags into at most one device Clear. The index is checked first, so
 * callers may pass one past the last renderer.
 */
#include "transitions/ClearForRenderer.h"

#include "host/Transition.h"

void ClearForRenderer(const CTransition& transition, std::size_t index, IDirect3DDevice8* device) {
  if (index >= transition.renderers.size()) return;
  const bool target = transition.clearTarget[index];
  const bool depth = transition.clearDepth[index];
  if (!target && !depth) return;
  DWORD flags = 0;
  if (target) flags |= D3DCLEAR_TARGET;
  if (depth) flags |= D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
  device->Clear(0, nullptr, flags, 0, 1.0f, 0);
}
