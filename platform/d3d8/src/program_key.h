// Everything that selects one generated OpenGL program: the vertex inputs,
// the lighting set-up, the texture stages in use, fog, alpha test and shade
// mode. Fields that do not matter for the state at hand stay zero, so that
// irrelevant settings do not multiply the programs. Compared and hashed as
// bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "backend.h"
#include "device_state.h"
#include "vertex_layout.h"

namespace zek::d3d8 {

struct VertexShaderObject;

enum TexGen : std::uint8_t { kTexGenNone, kTexGenNormal, kTexGenPosition, kTexGenReflection };

struct StageKey {
  std::uint8_t colorOp, colorArg0, colorArg1, colorArg2;
  std::uint8_t alphaOp, alphaArg0, alphaArg1, alphaArg2;
  std::uint8_t resultTemp;     // 1: the stage writes the temporary register
  std::uint8_t hasTexture;     // a texture is bound to the stage
  std::uint8_t texcoordIndex;  // which coordinate set (or shader output oTn)
  std::uint8_t texGen;         // TexGen
  std::uint8_t transformCount; // 0: no texture transform, else 1..4 components
  std::uint8_t projected;
  std::uint8_t pad[2];
};

struct ProgramKey {
  std::uint32_t shaderId;  // 0: fixed-function vertex processing
  std::uint8_t pretransformed, hasNormal, hasDiffuse, hasSpecular;
  std::uint8_t texcoordSizes[8];  // components of each input set, 0 if absent
  std::uint8_t lighting, specular, localViewer, normalize;
  std::uint8_t diffuseSource, ambientSource, specularSource, emissiveSource;
  std::uint8_t lightTypes[kMaxLights];  // enabled lights in index order; 0 ends the list
  std::uint8_t fogMode;                 // D3DFOG_*, 0 when fog is off
  std::uint8_t fogTable;                // per-pixel fog from depth
  std::uint8_t fogFromW;                // table fog reads eye depth w (perspective), else z
  std::uint8_t fogFromSpecular;         // fog factor from the specular alpha (no fog mode set)
  std::uint8_t rangeFog;
  std::uint8_t alphaFunc;               // D3DCMP_*, 0 when alpha test is off
  std::uint8_t flat;
  std::uint8_t specularAdd;
  std::uint8_t stageCount;
  std::uint8_t pad[3];
  StageKey stages[kMaxTextureStages];

  bool operator==(const ProgramKey& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
};
static_assert(sizeof(StageKey) == 16);
static_assert(sizeof(ProgramKey) % 4 == 0, "hashed as 32-bit words, without padding");

struct ProgramKeyHash {
  std::size_t operator()(const ProgramKey& key) const;
};

ProgramKey BuildProgramKey(const DeviceState& state, const DrawInputs& inputs, const VertexLayout& layout,
                           const VertexShaderObject* shader);

}  // namespace zek::d3d8
