// The overlay picture: a full-screen picture added onto the frame with a grey
// factor that follows a few bands of the music's spectrum, smoothed over the
// last ten frames.
#pragma once

#include <memory>
#include <string>

#include <d3dx8.h>

#include "graphics/GeometryLists.h"
#include "host/Overlay.h"
#include "sdk/ComPtr.h"
#include "sdk/RenderStateSet.h"

class CPictureOverlay : public COverlay {
 public:
  // Loads `fileName` (a path in the archive); throws the text exception
  // "unable to load texture: <fileName>" when it cannot.
  CPictureOverlay(std::string overlayName, const std::string& fileName, int firstBand, int endBand,
                  float levelGain, float startLevel);
  ~CPictureOverlay() override;

  // Adds the picture to the current target, scaled by the grey of this frame's
  // level (NextGrey of g_spectrum). The arguments are not used.
  bool render(IDirect3DSurface8* target, IDirect3DSurface8* depthStencil, DWORD width,
              DWORD height) override;
  bool update(DWORD) override { return true; }
  bool prepare() override { return true; }
  bool preinit() override { return true; }

  // One frame's grey, 0 to 255. With a spectrum: baseLevel plus bands
  // firstBin to endBin - 1, divided by one more than their count, goes into
  // the ring of ten levels, whose mean is the level. Without one the level is
  // baseLevel and the ring is left alone. Level times gain, clamped to 0..255
  // and truncated.
  DWORD NextGrey(const float* spectrum);

  ComPtr<IDirect3DTexture8> texture;
  std::unique_ptr<VertexList> quadVertices;  // stride 20
  std::unique_ptr<IndexList> quadIndices;
  RenderStateSet states;
  D3DXMATRIX view, projection, world;
  float levels[10] = {};
  int levelIndex = 0;
  int firstBin;
  int endBin;
  float gain;
  float baseLevel;
};
