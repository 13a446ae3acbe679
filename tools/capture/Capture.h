// One capture run: installs the platform seams (virtual clock, answered
// settings dialog, virtual sound output, present hook, no window input),
// runs the demo's own WinMain and hands every presented frame, with its
// samples, to the sink. The host does not know it is being captured.
#pragma once

#include <windows.h>

#include <d3d8/present_hook.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/capture/FrameScaler.h"
#include "tools/capture/FrameSink.h"
#include "tools/capture/Options.h"
#include "tools/capture/Schedule.h"
#include "tools/capture/StartupTimer.h"

namespace capture {

// A timeline entry as the bench reports it.
struct Section {
  std::string name;
  std::uint32_t startMs, endMs;
};

// A frame the bench timed: one of the show's, or a floor frame drawn
// between them with the work of a recent show frame.
struct FrameTiming {
  enum class Kind { Show, Floor, AfterFloor };  // AfterFloor: a show frame whose time a floor frame split
  std::uint32_t timeMs;
  double seconds;     // from the previous frame's present to this one's
  double cpuSeconds;  // of that, on the drawing thread
  double passes;      // full-screen passes it drew; negative when not counted
  double triangles;   // primitives it submitted; negative when not counted
  Kind kind = Kind::Show;
};

struct CaptureResult {
  int exitCode = 0;
  std::uint64_t framesWritten = 0;
  bool showEnded = false;       // the show reported its end by itself
  std::uint32_t lastFrameMs = 0;
  std::vector<Section> sections;
  std::vector<FrameTiming> timings;
  StartupSplit startup;
  Size renderSize;
};

// Asks the running capture to stop after the current frame (Ctrl+C).
void RequestStop();

CaptureResult RunCapture(const Options& options);

}  // namespace capture
