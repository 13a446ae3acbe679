/*
 * Gives a set its starting values and lets a drawer change a stage's operations or texture while
 * keeping track of the highest stage in use. Init has to run first: the fields have no
 * initialisers, and Touch compares against maxStage. A setter checks the stage, stores the value
 * and then calls Touch, so a rejected stage changes neither the arrays nor maxStage. Nothing here
 * reaches the device.
 */
#include "sdk/RenderStateSet.h"

namespace {
// Part libraries call the setters too; a stage outside 0 to 3 is ignored.
bool ValidStage(int stage) { return stage >= 0 && stage < kRenderStages; }
}  // namespace

void RenderStateSet::Init() {
  for (int s = 0; s < kRenderStages; ++s) {
    colorOp[s] = D3DTOP_DISABLE;
    colorArg0[s] = 0;
    colorArg1[s] = D3DTA_DIFFUSE;
    colorArg2[s] = D3DTA_TEXTURE;
    alphaOp[s] = D3DTOP_DISABLE;
    alphaArg0[s] = 0;
    alphaArg1[s] = D3DTA_DIFFUSE;
    alphaArg2[s] = D3DTA_TEXTURE;
    texture[s] = nullptr;
    texTransformFlags[s] = D3DTTFF_DISABLE;
    // Stage s reads the vertex's texture coordinate set s until a drawer redirects it.
    texCoordIndex[s] = static_cast<DWORD>(s);
    texTransform[s] = D3DMATRIX{};
    // Ones on the diagonal of the zeroed matrix make it the identity.
    texTransform[s]._11 = texTransform[s]._22 = texTransform[s]._33 = texTransform[s]._44 = 1.0f;
    addressU[s] = D3DTADDRESS_WRAP;
    addressV[s] = D3DTADDRESS_WRAP;
    minFilter[s] = D3DTEXF_LINEAR;
    magFilter[s] = D3DTEXF_LINEAR;
    mipFilter[s] = D3DTEXF_LINEAR;
    mipLodBias[s] = 0.0f;
    maxMipLevel[s] = 0;
    wrap[s] = 0;
  }
  srcBlend = D3DBLEND_SRCALPHA;
  destBlend = D3DBLEND_INVSRCALPHA;
  specularEnable = FALSE;
  textureFactor = 0;
  colorWriteEnable = D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                     D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA;
  fillMode = D3DFILL_SOLID;
  alphaBlendEnable = FALSE;
  zWriteEnable = TRUE;
  zEnable = TRUE;
  blendOp = D3DBLENDOP_ADD;
  cullMode = D3DCULL_CCW;
  shadeMode = D3DSHADE_GOURAUD;
  normalizeNormals = FALSE;
  zFunc = D3DCMP_LESSEQUAL;
  lighting = TRUE;
  ambient = 0;
  stencilEnable = FALSE;
  stencilFunc = D3DCMP_ALWAYS;
  stencilPass = D3DSTENCILOP_KEEP;
  stencilFail = D3DSTENCILOP_KEEP;
  stencilZFail = D3DSTENCILOP_KEEP;
  stencilRef = 0;
  stencilMask = 0xFFFFFFFF;
  stencilWriteMask = 0xFFFFFFFF;
  fogEnable = FALSE;
  fogColor = 0;
  fogTableMode = D3DFOG_NONE;
  fogStart = 0.0f;
  fogEnd = 0.0f;
  fogDensity = 1.0f;
  rangeFogEnable = FALSE;
  fogVertexMode = D3DFOG_NONE;
  alphaTestEnable = FALSE;
  alphaFunc = D3DCMP_ALWAYS;
  alphaRef = 0;
  maxStage = 1;
}

void RenderStateSet::SetColorOp(int stage, DWORD op) {
  if (!ValidStage(stage)) return;
  colorOp[stage] = op;
  Touch(stage);
}

void RenderStateSet::SetAlphaOp(int stage, DWORD op) {
  if (!ValidStage(stage)) return;
  alphaOp[stage] = op;
  Touch(stage);
}

void RenderStateSet::SetTexture(int stage, IDirect3DBaseTexture8* stageTexture) {
  if (!ValidStage(stage)) return;
  // Storing null counts as using the stage too, so it also raises maxStage.
  texture[stage] = stageTexture;
  Touch(stage);
}

void RenderStateSet::Touch(int stage) {
  // Only ever raised: after SetTexture(3, t) it stays 3 until Init or a direct write, even if the
  // stage is disabled again.
  if (stage > maxStage) maxStage = stage;
}
