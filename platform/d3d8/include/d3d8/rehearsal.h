// Beyond Direct3D: a rehearsal of frames before the show. A software
// rasteriser builds the code for a combination of program and fixed state
// when a draw first uses it, which makes that frame late; a program that
// knows its frames can draw them ahead with the device rehearsing. Then each
// draw builds what its state needs and draws its first primitive into a
// small target of the same formats, and clears do nothing: every surface
// keeps what it held. Buffers and textures that the program itself writes
// (locks, updates) change as usual.
#pragma once

#include "d3d8/types.h"

// On or off for every device of the process, on the thread that draws.
extern "C" void ZekSetRehearsal(BOOL on);
