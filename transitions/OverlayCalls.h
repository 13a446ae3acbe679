// Updating and drawing a list of overlays, whose results the transitions ignore.
#pragma once

#include <vector>

#include <d3d8.h>

class COverlay;

void UpdateOverlays(const std::vector<COverlay*>& overlays, DWORD timeMs);
void RenderOverlays(const std::vector<COverlay*>& overlays, IDirect3DSurface8* target,
                    IDirect3DSurface8* depthStencil, DWORD width, DWORD height);
// The same onto the back buffer, with the screen viewport's size.
void RenderOverlaysOnScreen(const std::vector<COverlay*>& overlays);
