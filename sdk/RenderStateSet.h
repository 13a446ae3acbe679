// The complete description of the device state that a drawer needs. Host and
// part libraries fill it in place and hand it to CZt3_StateManager::Apply, so
// the order and width of its fields are a binary contract: enumerations and
// flags are 32-bit DWORDs, floats are 32-bit and travel to the device as their
// bits, the texture pointers are pointer-sized (8 bytes on x86-64).
#pragma once

#include <cstddef>

#include <d3d8.h>

constexpr int kRenderStages = 4;

struct RenderStateSet {
  // Per texture stage, stages 0 to 3.
  DWORD colorOp[kRenderStages];
  DWORD colorArg0[kRenderStages];
  DWORD colorArg1[kRenderStages];
  DWORD colorArg2[kRenderStages];
  DWORD alphaOp[kRenderStages];
  DWORD alphaArg0[kRenderStages];
  DWORD alphaArg1[kRenderStages];
  DWORD alphaArg2[kRenderStages];
  IDirect3DBaseTexture8* texture[kRenderStages];  // not owned
  DWORD texTransformFlags[kRenderStages];
  DWORD texCoordIndex[kRenderStages];
  D3DMATRIX texTransform[kRenderStages];
  DWORD addressU[kRenderStages];
  DWORD addressV[kRenderStages];
  DWORD minFilter[kRenderStages];
  DWORD magFilter[kRenderStages];
  DWORD mipFilter[kRenderStages];
  float mipLodBias[kRenderStages];
  DWORD maxMipLevel[kRenderStages];
  DWORD wrap[kRenderStages];

  // Single render states.
  DWORD srcBlend;
  DWORD destBlend;
  DWORD specularEnable;
  DWORD textureFactor;
  DWORD colorWriteEnable;
  DWORD fillMode;
  DWORD alphaBlendEnable;
  DWORD zWriteEnable;
  DWORD zEnable;
  DWORD blendOp;
  DWORD cullMode;
  DWORD shadeMode;
  DWORD normalizeNormals;
  DWORD zFunc;
  DWORD lighting;
  DWORD ambient;
  DWORD stencilEnable;
  DWORD stencilFunc;
  DWORD stencilPass;
  DWORD stencilFail;
  DWORD stencilZFail;
  DWORD stencilRef;
  DWORD stencilMask;
  DWORD stencilWriteMask;
  DWORD fogEnable;
  DWORD fogColor;
  DWORD fogTableMode;
  float fogStart;
  float fogEnd;
  float fogDensity;
  DWORD rangeFogEnable;
  DWORD fogVertexMode;
  DWORD alphaTestEnable;
  DWORD alphaFunc;
  DWORD alphaRef;
  // Highest stage index the set uses; Apply compares stages up to it.
  int maxStage;

  // Every field to its initial value, then maxStage to 1.
  void Init();
  // These three store the stage's value and raise maxStage to the stage (a
  // stage outside 0 to 3 is ignored). A drawer that writes another field of
  // stage 2 or 3 raises maxStage itself.
  void SetColorOp(int stage, DWORD op);
  void SetAlphaOp(int stage, DWORD op);
  void SetTexture(int stage, IDirect3DBaseTexture8* stageTexture);

 private:
  void Touch(int stage);
};

// The layout that separately built part libraries rely on.
static_assert(sizeof(DWORD) == 4 && sizeof(float) == 4 && sizeof(D3DMATRIX) == 64);
static_assert(offsetof(RenderStateSet, colorOp) == 0);
static_assert(offsetof(RenderStateSet, alphaArg2) == 112);
static_assert(offsetof(RenderStateSet, texture) == 128);
static_assert(offsetof(RenderStateSet, texTransformFlags) == 128 + 4 * sizeof(void*));
static_assert(offsetof(RenderStateSet, texTransform) == 128 + 4 * sizeof(void*) + 32);
static_assert(offsetof(RenderStateSet, addressU) == offsetof(RenderStateSet, texTransform) + 256);
static_assert(offsetof(RenderStateSet, wrap) == offsetof(RenderStateSet, addressU) + 7 * 16);
static_assert(offsetof(RenderStateSet, srcBlend) == offsetof(RenderStateSet, wrap) + 16);
static_assert(offsetof(RenderStateSet, maxStage) == offsetof(RenderStateSet, srcBlend) + 35 * 4);
static_assert(sizeof(RenderStateSet) == offsetof(RenderStateSet, maxStage) + 4);
static_assert(sizeof(void*) != 8 || sizeof(RenderStateSet) == 720);
