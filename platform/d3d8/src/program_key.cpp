/*
 * Reduces the device state, vertex layout and shader of a draw to the key that identifies its
 * generated program. Only choices that change the GLSL text should enter it; state that has no
 * effect in the current mode is mostly left at zero, so draws that differ only there share a
 * program. The vertex inputs are filled first, because lighting and fog depend on them, then the
 * alpha test and texture stages. The hash runs over the raw bytes of the finished key.
 */
#include "program_key.h"

#include "vertex_shader_object.h"

namespace zek::d3d8 {
namespace {

// Falls back to the material when the vertices lack the requested colour, so the generated code
// never names an input it has not declared.
std::uint8_t MaterialSource(DWORD source, const ProgramKey& key) {
  if (source == D3DMCS_COLOR1 && key.hasDiffuse) return D3DMCS_COLOR1;
  if (source == D3DMCS_COLOR2 && key.hasSpecular) return D3DMCS_COLOR2;
  return D3DMCS_MATERIAL;
}

void FillInputs(const VertexLayout& layout, ProgramKey& key) {
  key.pretransformed = layout.pretransformed;
  key.hasNormal = layout.Find(D3DVSDE_NORMAL) != nullptr;
  key.hasDiffuse = layout.Find(D3DVSDE_DIFFUSE) != nullptr;
  key.hasSpecular = layout.Find(D3DVSDE_SPECULAR) != nullptr;
  for (DWORD i = 0; i < 8; ++i) {
    const VertexElement* e = layout.Find(D3DVSDE_TEXCOORD0 + i);
    // Stores the number of components, which decides how the vertex stage pads the coordinate; 0
    // means the set is absent.
    key.texcoordSizes[i] = e ? static_cast<std::uint8_t>(VertexTypeComponents(e->type)) : 0;
  }
}

void FillLighting(const DeviceState& state, ProgramKey& key) {
  const auto& rs = state.renderStates;
  key.lighting = rs[D3DRS_LIGHTING] && !key.pretransformed;
  // Returning here leaves the colour sources and light types at zero, so changes to them do not
  // create new programs while lighting is off.
  if (!key.lighting) return;
  key.specular = rs[D3DRS_SPECULARENABLE] != 0;
  const bool colorVertex = rs[D3DRS_COLORVERTEX] != 0;
  auto source = [&](D3DRENDERSTATETYPE which) {
    return colorVertex ? MaterialSource(rs[which], key) : std::uint8_t{D3DMCS_MATERIAL};
  };
  key.diffuseSource = source(D3DRS_DIFFUSEMATERIALSOURCE);
  key.ambientSource = source(D3DRS_AMBIENTMATERIALSOURCE);
  key.specularSource = source(D3DRS_SPECULARMATERIALSOURCE);
  key.emissiveSource = source(D3DRS_EMISSIVEMATERIALSOURCE);
  DWORD count = 0;
  // Packs the enabled lights without gaps: with slots 0 and 3 enabled, their types land in entries
  // 0 and 1. The generator stops at the first zero type.
  for (const LightSlot& slot : state.lights) {
    if (slot.enabled) key.lightTypes[count++] = static_cast<std::uint8_t>(slot.light.Type);
  }
}

// Table (per-pixel) fog computes the factor from depth; otherwise the vertex
// stage supplies it: from the vertex fog mode, from a vertex shader's oFog,
// or from the specular alpha of pretransformed vertices.
void FillFog(const DeviceState& state, bool shader, ProgramKey& key) {
  const auto& rs = state.renderStates;
  if (!rs[D3DRS_FOGENABLE]) return;
  const DWORD table = rs[D3DRS_FOGTABLEMODE], vertex = rs[D3DRS_FOGVERTEXMODE];
  // Table fog wins when both modes are set. A mode outside the known range counts as none and
  // falls through to the next source.
  if (table != D3DFOG_NONE && table <= D3DFOG_LINEAR) {
    key.fogMode = static_cast<std::uint8_t>(table);
    key.fogTable = 1;
    // Direct3D's pixel fog uses eye depth w when the projection makes one
    // (perspective), and the depth value z otherwise.
    key.fogFromW = state.projection._34 != 0.0f && !key.pretransformed;
  } else if (!shader && vertex != D3DFOG_NONE && vertex <= D3DFOG_LINEAR && !key.pretransformed) {
    key.fogMode = static_cast<std::uint8_t>(vertex);
  } else {
    key.fogFromSpecular = 1;
  }
  key.rangeFog = !key.fogTable && rs[D3DRS_RANGEFOGENABLE] != 0;
}

// Decides whether the stage needs a sampler and a coordinate. Arguments 1 and 2 count even if the
// operation reads just one of them, so the answer may be yes without need. The texture-alpha
// blends count by themselves, since they read the texture without naming it as an argument.
bool UsesTexture(const StageKey& s) {
  auto reads = [](std::uint8_t arg) { return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE; };
  // Argument 0 matters only to the two operations that take three arguments.
  const bool colorThree = s.colorOp == D3DTOP_MULTIPLYADD || s.colorOp == D3DTOP_LERP;
  const bool alphaThree = s.alphaOp == D3DTOP_MULTIPLYADD || s.alphaOp == D3DTOP_LERP;
  return reads(s.colorArg1) || reads(s.colorArg2) || (colorThree && reads(s.colorArg0)) ||
         (s.alphaOp != D3DTOP_DISABLE && (reads(s.alphaArg1) || reads(s.alphaArg2) || (alphaThree && reads(s.alphaArg0)))) ||
         s.colorOp == D3DTOP_BLENDTEXTUREALPHA || s.colorOp == D3DTOP_BLENDTEXTUREALPHAPM ||
         s.alphaOp == D3DTOP_BLENDTEXTUREALPHA || s.alphaOp == D3DTOP_BLENDTEXTUREALPHAPM;
}

void FillStage(const DeviceState& state, const DrawInputs& inputs, DWORD stage, bool shader, StageKey& s) {
  const auto& ts = state.stageStates[stage];
  s.colorOp = static_cast<std::uint8_t>(ts[D3DTSS_COLOROP]);
  s.colorArg0 = static_cast<std::uint8_t>(ts[D3DTSS_COLORARG0]);
  s.colorArg1 = static_cast<std::uint8_t>(ts[D3DTSS_COLORARG1]);
  s.colorArg2 = static_cast<std::uint8_t>(ts[D3DTSS_COLORARG2]);
  s.alphaOp = static_cast<std::uint8_t>(ts[D3DTSS_ALPHAOP]);
  s.alphaArg0 = static_cast<std::uint8_t>(ts[D3DTSS_ALPHAARG0]);
  s.alphaArg1 = static_cast<std::uint8_t>(ts[D3DTSS_ALPHAARG1]);
  s.alphaArg2 = static_cast<std::uint8_t>(ts[D3DTSS_ALPHAARG2]);
  s.resultTemp = ts[D3DTSS_RESULTARG] == D3DTA_TEMP;
  // Leaves hasTexture and the coordinate fields at zero. The fragment stage then declares no
  // sampler for this stage, and any texture argument reads as opaque white.
  if (!UsesTexture(s) || !inputs.textures[stage].texture) return;
  s.hasTexture = 1;
  // With a vertex shader, stage n reads oTn: the shader writes the final
  // coordinates, and Direct3D asks for the default index there.
  const DWORD index = ts[D3DTSS_TEXCOORDINDEX];
  s.texcoordIndex = static_cast<std::uint8_t>(shader ? stage : index & 7u);
  // The transform fields stay zero for shaders, so their coordinates are neither generated,
  // transformed nor divided.
  if (shader) return;
  // The low bits select the coordinate set and the high word the generation mode: 0x20001 means
  // set 1 with texGen 2.
  s.texGen = static_cast<std::uint8_t>((index >> 16) & 3u);
  const DWORD flags = ts[D3DTSS_TEXTURETRANSFORMFLAGS];
  // Counts above 4 are treated as no transform. Flags of 0x103 give a count of 3 with projection,
  // which makes the fragment stage divide by z.
  s.transformCount = static_cast<std::uint8_t>(flags & 7u) <= 4 ? static_cast<std::uint8_t>(flags & 7u) : 0;
  // Projection needs at least two coordinates, one of them to serve as divisor.
  s.projected = (flags & D3DTTFF_PROJECTED) && s.transformCount > 1;
}

}  // namespace

// Hashes the key as 32-bit words, padding included, so each byte must have a defined value.
// Multiplying after each word makes the result depend on the order of the words.
std::size_t ProgramKeyHash::operator()(const ProgramKey& key) const {
  std::uint32_t words[sizeof(ProgramKey) / 4];
  std::memcpy(words, &key, sizeof words);
  std::size_t hash = 1469598103934665603ull;
  for (std::uint32_t w : words) hash = (hash ^ w) * 1099511628211ull;
  return hash;
}

ProgramKey BuildProgramKey(const DeviceState& state, const DrawInputs& inputs, const VertexLayout& layout,
                           const VertexShaderObject* shader) {
  ProgramKey key;
  // Clears padding as well as fields, which the byte-wise hash relies on. Zero is also the "off"
  // value that the early returns in the helpers leave behind.
  std::memset(&key, 0, sizeof key);
  key.shaderId = shader ? shader->id : 0;
  if (!shader) {
    // Must come before FillLighting and FillFog, which read key.pretransformed; the material
    // sources also need hasDiffuse and hasSpecular.
    FillInputs(layout, key);
    FillLighting(state, key);
  }
  FillFog(state, shader != nullptr, key);
  const auto& rs = state.renderStates;
  // A test that always passes is stored as no test, so both cases share one program.
  if (rs[D3DRS_ALPHATESTENABLE] && rs[D3DRS_ALPHAFUNC] != D3DCMP_ALWAYS) {
    key.alphaFunc = static_cast<std::uint8_t>(rs[D3DRS_ALPHAFUNC]);
  }
  key.flat = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
  key.specularAdd = rs[D3DRS_SPECULARENABLE] != 0;
  for (DWORD stage = 0; stage < kMaxTextureStages; ++stage) {
    // The first disabled stage ends the chain: with stage 2 disabled, stageCount is 2 even if
    // stage 3 is set up.
    if (state.stageStates[stage][D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
    FillStage(state, inputs, stage, shader != nullptr, key.stages[stage]);
    key.stageCount = static_cast<std::uint8_t>(stage + 1);
  }
  // The viewer and normalisation matter wherever camera-space normals do:
  // lighting and generated texture coordinates.
  bool texGen = false;
  // Going through all stages is fine, because those past stageCount are still zero.
  for (const StageKey& s : key.stages) texGen = texGen || s.texGen != kTexGenNone;
  // Elsewhere both flags stay zero, so toggling these states does not build a second, identical
  // program.
  if (!shader && !key.pretransformed && (key.lighting || texGen)) {
    key.localViewer = rs[D3DRS_LOCALVIEWER] != 0;
    key.normalize = rs[D3DRS_NORMALIZENORMALS] != 0;
  }
  return key;
}

}  // namespace zek::d3d8
