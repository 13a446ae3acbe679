// The device types that the timeline interfaces name. The interfaces only pass
// pointers to them, so declarations suffice here; drawers include <d3d8.h>.
#pragma once

struct IDirect3DSurface8;
struct D3DVIEWPORT8;
