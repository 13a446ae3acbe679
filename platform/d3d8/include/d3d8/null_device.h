// Beyond Direct3D: a Direct3D object for tests without a display. Its one
// adapter has a fixed 1024x768 desktop; its devices need no window, check
// and record every call as the real device does, keep the bytes written to
// textures and buffers, and draw nothing. The system itself never creates one.
#pragma once

#include "d3d8/interfaces.h"

extern "C" IDirect3D8* ZekDirect3DCreateWithoutDisplay(UINT sdkVersion);
