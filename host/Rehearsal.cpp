#include "host/Rehearsal.h"

#include <d3d8/rehearsal.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "host/DemoManager.h"
#include "host/TimelineObjects.h"

namespace {

// Frames drawn from a section's start: the first, and the one after it,
// where overlays first draw with a frame behind them.
constexpr DWORD kFramesFromStartMs[] = {0, 16};

void DrawFrames(CDemoManager& demo, DWORD from, bool sectionStart) {
  demo.Seek(from);
  for (const DWORD offset : kFramesFromStartMs) {
    demo.Update(from + offset);
    demo.UpdateTransitions(from + offset);
    demo.RenderTransitions();
    if (!sectionStart) break;
  }
}

}  // namespace

void RehearseSectionStarts(CDemoManager& demo) {
  // Moments after the last part's first use are left out: every part has
  // been drawn by then, and reaching them would run simulations (the
  // banner's cloth) through many seconds of the show.
  DWORD lastFirstUse = 0;
  for (const PartFirstUse& entry : demo.PartFirstUseTable()) lastFirstUse = std::max(lastFirstUse, entry.firstUseMs);
  // A section's last frame too: what appears late in it (a fade's end, what
  // grows) is there.
  std::vector<DWORD> starts, ends;
  for (const auto& transition : demo.Transitions()) {
    if (transition->startMs <= lastFirstUse) starts.push_back(transition->startMs);
    if (transition->endMs <= lastFirstUse) ends.push_back(transition->endMs);
  }
  // Latest first: the show's first section is drawn last, so the device is
  // left with the state its own frames leave.
  for (std::vector<DWORD>* moments : {&starts, &ends}) {
    std::sort(moments->begin(), moments->end(), std::greater<>());
    moments->erase(std::unique(moments->begin(), moments->end()), moments->end());
  }
  ZekSetRehearsal(TRUE);
  for (const DWORD end : ends) DrawFrames(demo, end, false);
  for (const DWORD start : starts) DrawFrames(demo, start, true);
  ZekSetRehearsal(FALSE);
  demo.Rewind();
}
