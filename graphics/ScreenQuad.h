// The process-wide screen-space quad: a vertex shader, four vertices and six
// indices that draw a texture over the whole current viewport.
#pragma once

#include <memory>

#include <d3d8.h>

#include "graphics/GeometryLists.h"

class CD3DHandler;
class CZt3_StateManager;

// The quad's vertex: position, then texture coordinate.
struct ScreenQuadVertex {
  float x, y, z;
  float u, v;
};
static_assert(sizeof(ScreenQuadVertex) == 20);

extern DWORD screenShader;  // 0 when absent
extern std::unique_ptr<VertexList> screenQuadVertices;
extern std::unique_ptr<IndexList> screenQuadIndices;

// Creates the shader and the quad on the handler's device for its creation
// size W x H. The texture coordinates run from (1/W, 1/H) to (1 + 1/W,
// 1 + 1/H): the picture is sampled one pixel right of and below each pixel,
// which is part of the look. False (and nothing created) when the shader
// cannot be made.
bool CreateScreenQuad(CD3DHandler* handler);
// Releases the quad's buffers and, when there is one, the shader.
void ReleaseScreenQuad(IDirect3DDevice8* device);
// Draws `texture` over the whole viewport; the caller opens and closes the
// scene. Does nothing while there is no quad.
void DrawTextureFullScreen(IDirect3DDevice8* device, CZt3_StateManager* stateManager,
                           IDirect3DBaseTexture8* texture);
