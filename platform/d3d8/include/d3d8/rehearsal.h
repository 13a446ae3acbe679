// Beyond Direct3D: a rehearsal of frames before the show. A software
// rasteriser builds the code for a combination of program and fixed state
// when a draw first uses it, which makes that frame late; a program that
// knows its frames can draw them ahead with the device rehearsing. Then
// draws and clears do nothing that can be seen: every surface keeps what it
// held, and the device keeps each different state its draws use. Buffers
// and textures that the program itself writes (locks, updates) change as
// usual. Switching the rehearsal off builds the code for every state kept,
// on as many of the process's cores as help, and returns when it is built.
#pragma once

#include "d3d8/types.h"

// On or off for every device of the process, on the thread that draws.
extern "C" void ZekSetRehearsal(BOOL on);
