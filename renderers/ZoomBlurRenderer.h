// The renderer that draws its effect part off-screen into the shared 512 x 512
// target and adds that picture to its target several times, each copy zoomed
// in and turned a little more than the one before, with falling weights.
#pragma once

#include <memory>
#include <string>

#include <d3dx8.h>

#include "graphics/GeometryLists.h"
#include "host/Renderer.h"
#include "sdk/ComPtr.h"
#include "sdk/RenderStateSet.h"

// A copy's corner: position and the copy's weight in the alpha byte.
struct ZoomBlurVertex {
  float x, y, z;
  D3DCOLOR color;
};
static_assert(sizeof(ZoomBlurVertex) == 16);

class CZoomBlurRenderer : public CRenderer {
 public:
  // Attaches the part `partName`; throws CZEK_Exception "unable to create
  // vertex shader.." when the device refuses the two-stream declaration.
  CZoomBlurRenderer(std::string rendererName, std::string partName, int copies, DWORD motionStart,
                    float motionPeriod, float zoom, bool frozen, DWORD frozenTime);
  ~CZoomBlurRenderer() override;

  // The part into g_maskTexture, then the copies added to `target`; a part
  // that fails to draw returns false at once, leaving the scene open and the
  // mask the render target. The viewport is not used.
  bool render(IDirect3DSurface8* target, IDirect3DSurface8* depthStencil,
              const D3DVIEWPORT8* viewport) override;
  // Recomputes the copies (for freezeTime when frozen) and gives the part the
  // real time since its first use.
  bool update(DWORD timeMs) override;
  bool prepare() override { return PrepareOnce(); }

  std::unique_ptr<VertexList> quadVertices;  // stride 16
  std::unique_ptr<IndexList> quadIndices;
  ComPtr<IDirect3DVertexBuffer8> texCoords;  // dynamic, rewritten by update
  DWORD vertexShader = 0;
  int stripCount;
  DWORD animTime = 0;
  int vertexCount;
  RenderStateSet states;
  DWORD startTime;
  float period;
  float zoomAmount;
  bool freeze;
  DWORD freezeTime;
  D3DXMATRIX view, projection, world;
};
