// Frames per second, refreshed about once a second.
#include "graphics/D3DHandler.h"

namespace {

// One counter for the whole program. The reference time starts at zero, so
// the first figure, after the first frame, is close to zero.
float g_referenceSeconds = 0.0f;
DWORD g_framesSinceReference = 0;

}  // namespace

void CD3DHandler::CountFrame() {
  const float now = static_cast<float>(timeGetTime()) * 0.001f;
  ++g_framesSinceReference;
  const float elapsed = now - g_referenceSeconds;
  if (elapsed > 1.0f) {
    fps = static_cast<float>(g_framesSinceReference) / elapsed;
    g_framesSinceReference = 0;
    g_referenceSeconds = now;
  }
}
