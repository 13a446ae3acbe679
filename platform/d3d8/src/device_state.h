// The Direct3D state as the program set it, in plain values: what the facade
// records and the backends read at draw time. Defaults are Direct3D 8's. The
// objects bound (textures, streams, targets) are the facade's; backends see
// them only as handles (backend.h).
#pragma once

#include <d3d8.h>

#include <array>
#include <cstdint>

namespace zek::d3d8 {

constexpr DWORD kMaxLights = 8;
constexpr DWORD kMaxStreams = 4;
constexpr DWORD kMaxTextureStages = ZEK_D3D_MAX_STAGES;
constexpr DWORD kWorldTransform = 256;

struct LightSlot {
  D3DLIGHT8 light{};
  bool enabled = false;
};

// Version counters let the backend upload a group of uniforms only when
// something in that group changed since the program last saw it.
struct StateVersions {
  std::uint64_t transforms = 1;
  std::uint64_t lighting = 1;
  std::uint64_t pixel = 1;  // texture factor, fog, alpha reference
  std::uint64_t constants = 1;
};

struct DeviceState {
  DeviceState();

  std::array<DWORD, ZEK_D3DRS_COUNT> renderStates{};
  std::array<std::array<DWORD, ZEK_D3DTSS_COUNT>, kMaxTextureStages> stageStates{};

  D3DMATRIX world{}, view{}, projection{};
  std::array<D3DMATRIX, kMaxTextureStages> textureTransforms{};

  D3DMATERIAL8 material{};
  std::array<LightSlot, kMaxLights> lights{};

  D3DVIEWPORT8 viewport{};
  std::array<UINT, kMaxStreams> streamStrides{};
  UINT baseVertexIndex = 0;

  DWORD vertexShader = 0;  // an FVF code, or a shader handle (odd)
  std::array<float, 96 * 4> constants{};

  StateVersions versions;
};

// Shader handles are odd; FVF codes never have bit 0 set.
constexpr bool IsShaderHandle(DWORD handle) { return (handle & 1u) != 0; }

}  // namespace zek::d3d8
