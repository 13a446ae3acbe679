// One preview run: the demo's own start-up, timeline, parts, device and music
// in a window, with the clock driven by the user's keys instead of time
// alone. Installs the platform seams (clock, answered settings dialog, input,
// virtual sound output, present hook) around the demo's WinMain.
#pragma once

#include <d3d8/present_hook.h>

#include <functional>
#include <string>

#include "tools/preview/PreviewOptions.h"

namespace preview {

// A frame as it goes to the window; `afterJump` for the first frame shown
// after a seek (the frames drawn before it to reach the time are not shown).
struct ShownFrame {
  const ZekPresentedFrame& picture;
  DWORD timeMs;
  bool afterJump;
  const std::string& reloadProblem;  // why a changed file is not used, or empty
};

struct Observer {
  // Called for every frame shown, e.g. to record it or to press keys.
  std::function<void(const ShownFrame&)> onFrame;
  bool wantsPixels = false;
  bool statusLine = true;
};

// The demo's exit code, or 1 when the show did not start.
int RunPreview(const Options& options, const Observer& observer = {});

}  // namespace preview
