// The floor the bench compares the show with: a plain OpenGL loop that draws
// a number of blended full-screen passes into an off-screen target of the
// show's size, copies it to a window and swaps, like the device's Present.
#pragma once

#include <map>
#include <vector>

#include "tools/capture/Options.h"

namespace capture {

// Median frame time in seconds for each pass count; empty when no OpenGL
// 3.3 context can be made.
std::map<int, double> MeasureFloor(Size size, const std::vector<int>& passCounts, int framesEach);

}  // namespace capture
