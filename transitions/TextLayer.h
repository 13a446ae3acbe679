// The transition that draws one picture, typically a line of text with an
// alpha channel, at its own pixel size on the virtual 640 x 480 screen, moved
// and faded by keyframes, over whatever the frame holds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <d3dx8.h>

#include "graphics/GeometryLists.h"
#include "host/Transition.h"
#include "sdk/ComPtr.h"
#include "sdk/RenderStateSet.h"
#include "transitions/KeyFrames.h"

class CTextLayer : public CTransition {
 public:
  // Loads `pictureFile` (a path in the archive); throws CZEK_Exception
  // "unable to load texture: <pictureFile>" when it cannot.
  CTextLayer(std::string transitionName, DWORD startTime, DWORD endTime,
             const std::string& pictureFile);
  ~CTextLayer() override;

  // Keys go in ascending time, before the layer is handed to the demo manager.
  void addPositionKey(float time, D3DXVECTOR2 position);
  void addOpacityKey(float time, float opacity);

  // Position and opacity for the time since startMs.
  bool update(DWORD timeMs) override;
  // Blends the picture over the current target; no clear, no target change.
  bool render() override;

  D3DXIMAGE_INFO imageInfo{};
  ComPtr<IDirect3DTexture8> texture;
  D3DXMATRIX view;
  D3DXMATRIX projection;
  D3DXMATRIX world;  // translation of the current position
  RenderStateSet renderState;
  std::unique_ptr<VertexList> quad;  // stride 20
  std::unique_ptr<IndexList> quadIndices;
  std::vector<PositionKey> positionKeys;
  std::vector<OpacityKey> opacityKeys;
};
