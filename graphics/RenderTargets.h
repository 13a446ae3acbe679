// The surfaces that the whole host shares: the back buffer and its depth
// surface with the screen viewport, recorded once; one off-screen target for
// every cross-fade and one 512 x 512 target for the zoom-blur renderers.
#pragma once

#include <d3d8.h>

extern D3DVIEWPORT8 g_screenViewport;
// Kept without a reference: the device keeps both surfaces alive.
extern IDirect3DSurface8* g_backBuffer;
extern IDirect3DSurface8* g_backDepth;
// Owned (one reference each), released by the shutdown sequence.
extern IDirect3DTexture8* g_crossFadeTarget;  // smallest powers of two covering the screen
extern IDirect3DSurface8* g_crossFadeDepth;
extern IDirect3DTexture8* g_maskTexture;  // 512 x 512
extern IDirect3DSurface8* g_maskDepth;

constexpr UINT kMaskTargetSize = 512;

// Records and creates all seven on the device published in the shared host
// block. False at the first creation that fails (or without a device).
bool CreateRenderTargets();

// The smallest power of two that is not below `extent` (1 for 0 or 1).
UINT CoveringPowerOfTwo(UINT extent);

// Shutdown's releases, each pair in its order; pointers are nulled.
void ReleaseMaskTarget();       // g_maskTexture, then g_maskDepth
void ReleaseCrossFadeTarget();  // g_crossFadeDepth, then g_crossFadeTarget
