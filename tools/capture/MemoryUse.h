// Memory after a run (--memory): the process's peak resident memory, its own
// (anonymous) memory at the end, and as the reference measured in the same
// run, the peak of a bare SDL2 + OpenGL 3.3 program that draws one triangle
// in a full-screen window on the same display. With --bench the peak holds
// the floor's objects too.
#pragma once

#include <cstdio>
#include <optional>

namespace capture {

struct MemoryUse {
  double peakMiB = 0;
  double ownMiB = 0;
  std::optional<double> bareMiB;  // none when the reference could not run
};

// Runs this program again with --bare-opengl for the reference.
MemoryUse MeasureMemoryUse();
void PrintMemoryUse(const MemoryUse& use, std::FILE* out);

// The reference itself (--bare-opengl): prints its peak as "peak <kB> kB".
int RunBareOpenGl();

}  // namespace capture
