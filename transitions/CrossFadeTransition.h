// The transition that blends its second renderer (incoming) over its first
// (outgoing): the outgoing layer is drawn into the back buffer, the incoming
// one into the shared off-screen target, which a screen-filling quad then
// blends over the back buffer with an opacity rising from 0 at startMs to 255
// at endMs.
#pragma once

#include <memory>
#include <string>

#include "graphics/GeometryLists.h"
#include "host/Transition.h"
#include "sdk/RenderStateSet.h"

// The quad's vertex, already in clip space: position (v0), then texture
// coordinate (v7).
struct CrossFadeVertex {
  float x, y, z, w;
  float u, v;
};
static_assert(sizeof(CrossFadeVertex) == 24);

// 255 * (timeMs - startMs) / (endMs - startMs), the elapsed time unsigned and
// the span signed, truncated toward zero and kept within 0..255. A span that
// ends where it starts shows the incoming layer: 255.
DWORD CrossFadeOpacity(DWORD timeMs, DWORD startMs, DWORD endMs);

class CCrossFadeTransition : public CTransition {
 public:
  // Throws the literal exception "unable to create vertex shader.." when
  // "shaders\ScreenSpaceTexture.vso" cannot be read or is refused.
  CCrossFadeTransition(std::string transitionName, DWORD startTime, DWORD endTime);
  ~CCrossFadeTransition() override;

  // The base steps, then renderer 0's and renderer 1's prepare (results ignored).
  bool start() override;
  // Stores the time; false unless exactly two renderers are attached.
  bool update(DWORD timeMs) override;
  // False, with nothing drawn or cleared, unless exactly two renderers are attached.
  bool render() override;

  D3DVIEWPORT8 viewport{};  // the whole surface that the renderer being drawn is given
  std::unique_ptr<VertexList> quad;
  std::unique_ptr<IndexList> quadIndices;
  DWORD vertexShader = 0;
  RenderStateSet renderState;
};
