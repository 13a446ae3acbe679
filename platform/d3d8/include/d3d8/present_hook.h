// Beyond Direct3D: a hook on Present for programs that record the show (the
// capture tool). The system itself never sets it.
#pragma once

#include "d3d8/types.h"

// The back buffer as Present is about to show it: 32-bit pixels laid out as
// B, G, R, X bytes (converted from the back buffer's format), rows top to
// bottom, `pitch` bytes apart. Null `pixels` when the hook asked for none.
struct ZekPresentedFrame {
  const BYTE* pixels;
  UINT width;
  UINT height;
  UINT pitch;
};

using ZekPresentHook = void (*)(const ZekPresentedFrame* frame, void* user);

// Every successful Present calls `hook` first, on the calling thread, before
// the picture goes to the window. With `readPixels` false the frame carries no
// pixels (no read-back, for timing). A null hook removes it.
extern "C" void ZekSetPresentHook(ZekPresentHook hook, void* user, BOOL readPixels);

// Returns once every frame presented so far is on the window, for a hook
// that draws into the window itself between the show's frames.
extern "C" void ZekFinishPresents();
