/*
 * Sets up cameras, lights, materials and render states for Direct3D 8 drawing. Functions that take
 * a device change it at once, while those that return a light, material or RenderStateSet only
 * fill a value for the caller to apply. EnvironmentStates starts from AdditiveStates and overrides
 * part of it; SetLinearFog and ScaleByFactor alter a set that must already be initialised.
 */
#include "effects/common/Stage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace effects {

void SetCamera(IDirect3DDevice8* device, const D3DXVECTOR3& eye, const D3DXVECTOR3& at,
               const D3DXVECTOR3& up, float fovYDegrees, float aspect, float zNear, float zFar) {
  D3DXMATRIX view, projection;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, D3DXToRadian(fovYDegrees), aspect, zNear, zFar);
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_PROJECTION, &projection);
}

void SetWorld(IDirect3DDevice8* device, const D3DXMATRIX& world) {
  device->SetTransform(D3DTS_WORLD, &world);
}

D3DLIGHT8 DirectionalLight(const D3DXVECTOR3& direction, const D3DCOLORVALUE& diffuse,
                           const D3DCOLORVALUE& specular) {
  D3DLIGHT8 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = diffuse;
  light.Specular = specular;
  D3DXVECTOR3 d;
  // Scene directions may have any non-zero length, so they are normalised here.
  D3DXVec3Normalize(&d, &direction);
  light.Direction = d;
  return light;
}

D3DLIGHT8 PointLight(const D3DXVECTOR3& position, const D3DCOLORVALUE& diffuse, float range,
                     float linearAttenuation) {
  D3DLIGHT8 light{};
  light.Type = D3DLIGHT_POINT;
  light.Diffuse = diffuse;
  light.Specular = diffuse;
  light.Position = position;
  light.Range = range;
  // Brightness falls as 1 / (1 + linear * distance): with 0.5 at distance 2 it is halved. The
  // constant 1 keeps the divisor from reaching zero at the light itself.
  light.Attenuation0 = 1.0f;
  light.Attenuation1 = linearAttenuation;
  return light;
}

D3DMATERIAL8 Material(const D3DCOLORVALUE& diffuse, const D3DCOLORVALUE& ambient,
                      const D3DCOLORVALUE& specular, float power, const D3DCOLORVALUE& emissive) {
  D3DMATERIAL8 material{};
  material.Diffuse = diffuse;
  material.Ambient = ambient;
  material.Specular = specular;
  material.Power = power;
  material.Emissive = emissive;
  return material;
}

std::vector<D3DLIGHT8> SceneLights(const SceneFile& scene, const D3DCOLORVALUE& specular) {
  std::vector<D3DLIGHT8> lights;
  for (const SceneSection* light : scene.Sections("light"))
    lights.push_back(DirectionalLight(light->Direction("direction"), light->Color("diffuse"),
                                      light->Color("specular", specular)));
  // Four matches the default maxLights of SetLights. A malformed light throws its own error before
  // this count is checked.
  if (lights.empty() || lights.size() > 4) throw SceneError("one to four [light] sections expected");
  return lights;
}

void UseVertexColourMaterial(IDirect3DDevice8* device, const D3DMATERIAL8& material) {
  device->SetMaterial(&material);
  // Diffuse now comes from the vertices instead of material.Diffuse, and stays so on the device
  // for later draws.
  device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
}

void SetLights(IDirect3DDevice8* device, const D3DLIGHT8* lights, int count, int maxLights) {
  // Runs to maxLights, not count, to switch off lights left on by an earlier draw: with count 2,
  // lights 2 and 3 are disabled.
  for (int i = 0; i < maxLights; ++i) {
    if (i < count) device->SetLight(static_cast<DWORD>(i), &lights[i]);
    device->LightEnable(static_cast<DWORD>(i), i < count ? TRUE : FALSE);
  }
}

RenderStateSet LitStates(IDirect3DBaseTexture8* texture) {
  RenderStateSet set;
  set.Init();
  set.lighting = TRUE;
  set.specularEnable = TRUE;
  set.normalizeNormals = TRUE;
  set.colorArg1[0] = D3DTA_DIFFUSE;
  set.alphaArg1[0] = D3DTA_DIFFUSE;
  if (texture != nullptr) {
    set.SetTexture(0, texture);
    set.colorArg1[0] = D3DTA_TEXTURE;
    set.colorArg2[0] = D3DTA_DIFFUSE;
    set.SetColorOp(0, D3DTOP_MODULATE);
  } else {
    set.SetColorOp(0, D3DTOP_SELECTARG1);
  }
  // Alpha comes from the vertex colour even when a texture is set.
  set.SetAlphaOp(0, D3DTOP_SELECTARG1);
  return set;
}

RenderStateSet AdditiveStates(IDirect3DBaseTexture8* texture) {
  RenderStateSet set;
  set.Init();
  set.lighting = FALSE;
  set.zWriteEnable = FALSE;
  set.cullMode = D3DCULL_NONE;
  set.alphaBlendEnable = TRUE;
  // One plus one ignores alpha in the blend, so a glow must fade through its colour.
  set.srcBlend = D3DBLEND_ONE;
  set.destBlend = D3DBLEND_ONE;
  set.SetTexture(0, texture);
  set.colorArg1[0] = D3DTA_TEXTURE;
  set.colorArg2[0] = D3DTA_DIFFUSE;
  // Without a texture the second argument, the vertex colour, is selected, as the first names the
  // texture.
  set.SetColorOp(0, texture != nullptr ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
  set.alphaArg1[0] = D3DTA_TEXTURE;
  set.alphaArg2[0] = D3DTA_DIFFUSE;
  set.SetAlphaOp(0, texture != nullptr ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
  return set;
}

void SetLinearFog(RenderStateSet& set, D3DCOLOR colour, float start, float end) {
  set.fogEnable = TRUE;
  set.fogColor = colour;
  set.fogTableMode = D3DFOG_LINEAR;
  set.fogStart = start;
  set.fogEnd = end;
}

void ScaleByFactor(RenderStateSet& set, int stage, float level) {
  // Rounds to the nearest byte: 0.5 gives 128, a factor of 0xFF808080. The clamp means a level can
  // only dim.
  const auto grey = static_cast<DWORD>(std::clamp(level, 0.0f, 1.0f) * 255.0f + 0.5f);
  set.textureFactor = 0xFF000000u | (grey << 16) | (grey << 8) | grey;
  set.SetColorOp(stage, D3DTOP_MODULATE);
  // Current is the previous stage's result, so this stage must directly follow the last active
  // one. A set has one texture factor, shared by its stages.
  set.colorArg1[stage] = D3DTA_CURRENT;
  set.colorArg2[stage] = D3DTA_TFACTOR;
  set.SetAlphaOp(stage, D3DTOP_SELECTARG1);
  set.alphaArg1[stage] = D3DTA_CURRENT;
}

RenderStateSet EnvironmentStates(IDirect3DBaseTexture8* environment) {
  RenderStateSet set = AdditiveStates(environment);
  // Lets the layer pass at depths equal to those the lit geometry already wrote.
  set.zFunc = D3DCMP_LESSEQUAL;
  // Back faces are culled again, or they could add their reflection too.
  set.cullMode = D3DCULL_CCW;
  set.addressU[0] = D3DTADDRESS_CLAMP;
  set.addressV[0] = D3DTADDRESS_CLAMP;
  set.texCoordIndex[0] = D3DTSS_TCI_CAMERASPACENORMAL;
  set.texTransformFlags[0] = D3DTTFF_COUNT2;
  // Camera-space normal x, y in -1..1 onto texture coordinates 0..1, v downwards.
  D3DXMATRIX m(0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1);
  // Row-vector order puts the offset in the last row: a normal facing the camera (x = y = 0) maps
  // to (0.5, 0.5), and y = 1 maps to v = 0.
  set.texTransform[0] = m;
  return set;
}

}  // namespace effects
