// Camera, lights, materials and the render-state sets the parts draw with.
#pragma once

#include <vector>

#include <d3dx8.h>

#include "sdk/ComPtr.h"
#include "effects/common/SceneFile.h"
#include "sdk/RenderStateSet.h"

namespace effects {

// View and projection (left-handed, as the device expects).
void SetCamera(IDirect3DDevice8* device, const D3DXVECTOR3& eye, const D3DXVECTOR3& at,
               const D3DXVECTOR3& up, float fovYDegrees, float aspect, float zNear, float zFar);
void SetWorld(IDirect3DDevice8* device, const D3DXMATRIX& world);

D3DLIGHT8 DirectionalLight(const D3DXVECTOR3& direction, const D3DCOLORVALUE& diffuse,
                           const D3DCOLORVALUE& specular);
D3DLIGHT8 PointLight(const D3DXVECTOR3& position, const D3DCOLORVALUE& diffuse, float range,
                     float linearAttenuation);
D3DMATERIAL8 Material(const D3DCOLORVALUE& diffuse, const D3DCOLORVALUE& ambient,
                      const D3DCOLORVALUE& specular, float power, const D3DCOLORVALUE& emissive);
// The scene's one to four [light] sections as directional lights (keys
// direction, diffuse and an optional specular); throws SceneError otherwise.
std::vector<D3DLIGHT8> SceneLights(const SceneFile& scene, const D3DCOLORVALUE& specular);
// Lit drawing with the vertex colour as diffuse material.
void UseVertexColourMaterial(IDirect3DDevice8* device, const D3DMATERIAL8& material);

// Sets lights 0..count-1 and enables exactly those of the first `maxLights`.
void SetLights(IDirect3DDevice8* device, const D3DLIGHT8* lights, int count, int maxLights = 4);

// Lit geometry: vertex colour as diffuse material, optionally modulated by a texture.
RenderStateSet LitStates(IDirect3DBaseTexture8* texture);
// Unlit additive glow (sprites, rays): texture times vertex colour, no depth writes.
RenderStateSet AdditiveStates(IDirect3DBaseTexture8* texture);
// Fog from `start` to `end` units of depth, fading into `colour`.
void SetLinearFog(RenderStateSet& set, D3DCOLOR colour, float start, float end);
// Multiplies what the earlier stages made by the texture factor, at `stage`:
// a brightness that changes from frame to frame without touching the vertices.
void ScaleByFactor(RenderStateSet& set, int stage, float level);
// A reflective sphere-mapped layer added over lit geometry: the texture is
// looked up with camera-space normals.
RenderStateSet EnvironmentStates(IDirect3DBaseTexture8* environment);

}  // namespace effects
