// The renderer that draws one picture from the archive over the whole
// viewport, blended by the picture's own alpha.
#pragma once

#include <memory>
#include <string>

#include <d3dx8.h>

#include "graphics/GeometryLists.h"
#include "host/Renderer.h"
#include "sdk/ComPtr.h"
#include "sdk/RenderStateSet.h"

class CPictureRenderer : public CRenderer {
 public:
  // Loads `fileName` (a path in the archive); throws CZEK_Exception
  // "unable to load texture: <fileName>" when it cannot.
  CPictureRenderer(std::string rendererName, const std::string& fileName);
  ~CPictureRenderer() override;

  // Draws into the current target over what it holds; the arguments are not used.
  bool render(IDirect3DSurface8* target, IDirect3DSurface8* depthStencil,
              const D3DVIEWPORT8* viewport) override;
  bool update(DWORD timeMs) override;
  bool prepare() override { return PrepareOnce(); }

  std::unique_ptr<VertexList> quadVertices;  // stride 20
  std::unique_ptr<IndexList> quadIndices;
  RenderStateSet states;
  ComPtr<IDirect3DTexture8> texture;
  D3DXMATRIX view;
  D3DXMATRIX projection;
  D3DXMATRIX world;
};
