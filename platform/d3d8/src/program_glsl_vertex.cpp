/*
 * Builds the vertex stage as GLSL text, in one of two forms that write the same varyings for the
 * fragment stage. Without a shader object, the key selects the lines of a fixed-function main:
 * position, camera-space values, lighting, texture coordinates and fog. With one, its translated
 * code is placed between register declarations and a main that presets the output registers, calls
 * the entry function and copies the results out. Both forms pass their clip position through
 * zek_ToGl.
 */
#include <d3d8/vertex_shader_glsl.h>

#include <iterator>
#include <string>

#include "program_glsl.h"
#include "program_glsl_common.h"
#include "vertex_shader_object.h"

namespace zek::d3d8 {
namespace {

using std::to_string;

// Direct3D clip space to OpenGL's: the half-pixel shift that puts pixel
// centres on integer coordinates, the flip for top-down targets, and depth
// 0..w to -w..w.
constexpr const char* kToGl = R"(uniform vec4 zek_fixup;  // 1/width, 1/height of the viewport
vec4 zek_ToGl(vec4 c) {
  return vec4(c.x + c.w * zek_fixup.x, -c.y + c.w * zek_fixup.y, 2.0 * c.z - c.w, c.w);
}
)";

// The arrays are as long as the device's lights and texture stages, which
// the program cache uploads.
std::string FfpUniforms() {
  const std::string lights = "[" + to_string(kMaxLights) + "]", stages = "[" + to_string(kMaxTextureStages) + "]";
  return "uniform mat4 zek_worldViewProj;\n"
         "uniform mat4 zek_worldView;\n"
         "uniform mat3 zek_normalMatrix;\n"
         "uniform vec4 zek_screen;  // 2/width, 2/height, X, Y of the viewport\n"
         "uniform mat4 zek_texMatrix" + stages + ";\n"
         "uniform vec4 zek_matDiffuse, zek_matAmbient, zek_matSpecular, zek_matEmissive;\n"
         "uniform float zek_matPower;\n"
         "uniform vec4 zek_globalAmbient;\n"
         "uniform vec4 zek_lightDiffuse" + lights + ", zek_lightSpecular" + lights + ", zek_lightAmbient" + lights + ";\n"
         "uniform vec3 zek_lightPosition" + lights + ", zek_lightDirection" + lights + ";  // camera space\n"
         "uniform vec4 zek_lightAttenuation" + lights + ";  // a0, a1, a2, range\n"
         "uniform vec3 zek_lightSpot" + lights + ";  // cos(theta/2), cos(phi/2), falloff\n"
         "uniform vec4 zek_fogParams;  // start, end, density, 0\n"
         "uniform float zek_pointSize;\n";
}

// Modes 1, 2 and 3 are the D3DFOG values for exp, exp2 and linear, as stored in key.fogMode. The
// result is the share of the unfogged colour that remains: 1 is no fog. At density 0.5 and
// distance 2, exp and exp2 both give exp(-1), about 0.37.
constexpr const char* kFogFactor = R"(float zek_FogFactor(int mode, float d) {
  float f = 1.0;
  if (mode == 1) f = exp(-d * zek_fogParams.z);
  else if (mode == 2) f = exp(-(d * zek_fogParams.z) * (d * zek_fogParams.z));
  else if (mode == 3) f = (zek_fogParams.y - d) / (zek_fogParams.y - zek_fogParams.x);
  return clamp(f, 0.0, 1.0);
}
)";

// Locations are the D3DVSDE register numbers, the same numbering ShaderWrapper uses for v0
// onwards, so one attribute setup can serve both forms. An input missing from the layout is not
// declared, and the code that would read it must pick a constant instead.
std::string Inputs(const ProgramKey& key) {
  std::string s = "layout(location = 0) in vec4 a_position;\n";
  if (key.hasNormal) s += "layout(location = 3) in vec3 a_normal;\n";
  if (key.hasDiffuse) s += "layout(location = 5) in vec4 a_diffuse;\n";
  if (key.hasSpecular) s += "layout(location = 6) in vec4 a_specular;\n";
  for (unsigned i = 0; i < std::size(key.texcoordSizes); ++i) {
    if (key.texcoordSizes[i]) s += "layout(location = " + to_string(7 + i) + ") in vec4 a_tex" + to_string(i) + ";\n";
  }
  return s;
}

// Relies on the key naming a vertex colour only if the vertices have it; otherwise the text would
// read an undeclared input.
std::string MaterialColour(std::uint8_t source, const char* material) {
  if (source == D3DMCS_COLOR1) return "a_diffuse";
  if (source == D3DMCS_COLOR2) return "a_specular";
  return material;
}

// One light's contribution, added to amb, dif and spe.
std::string LightTerm(const ProgramKey& key, unsigned i) {
  // The block reads N and, for positional lights, eyePos, which FixedFunctionMain declares before
  // the lighting code.
  const std::string n = to_string(i);
  const std::uint8_t type = key.lightTypes[i];
  std::string s = "  {\n";
  if (type == D3DLIGHT_DIRECTIONAL) {
    s += "    vec3 L = -zek_lightDirection[" + n + "];\n    float att = 1.0;\n";
  } else {
    // The lower bounds avoid a division by zero when the light sits on the vertex or all factors
    // are 0. With factors 1, 0, 0.25 and distance 2, inside the range, att is 1 / (1 + 0 + 1) =
    // 0.5.
    s += "    vec3 toLight = zek_lightPosition[" + n + "] - eyePos;\n"
         "    float dist = length(toLight);\n"
         "    vec3 L = toLight / max(dist, 1e-20);\n"
         "    vec4 a = zek_lightAttenuation[" + n + "];\n"
         "    float att = dist > a.w ? 0.0 : 1.0 / max(a.x + a.y * dist + a.z * dist * dist, 1e-20);\n";
    if (type == D3DLIGHT_SPOT) {
      // Full strength inside the inner cone, none outside the outer one, and a falloff between
      // them. With cosines 0.9 and 0.7, falloff 1 and rho 0.8, the factor is 0.1 / 0.2 = 0.5. The
      // division is reached only when sp.y < rho < sp.x, so its divisor is positive.
      s += "    vec3 sp = zek_lightSpot[" + n + "];\n"
           "    float rho = dot(-L, zek_lightDirection[" + n + "]);\n"
           "    if (rho <= sp.y) att = 0.0;\n"
           "    else if (rho < sp.x) att *= pow((rho - sp.y) / (sp.x - sp.y), sp.z);\n";
    }
  }
  // Ambient is added outside the NdotL test, so it also reaches surfaces that face away and
  // vertices without a normal, whose N is zero.
  s += "    float NdotL = dot(N, L);\n"
       "    amb += att * zek_lightAmbient[" + n + "].rgb;\n"
       "    if (NdotL > 0.0) {\n"
       "      dif += att * NdotL * zek_lightDiffuse[" + n + "].rgb;\n";
  if (key.specular) {
    // A non-local viewer uses one fixed direction towards the camera for all vertices, which saves
    // a normalisation. The NdotH test keeps pow away from a negative base, for which GLSL leaves
    // the result undefined.
    s += std::string("      vec3 H = normalize(L + ") + (key.localViewer ? "normalize(-eyePos)" : "vec3(0.0, 0.0, -1.0)") +
         ");\n"
         "      float NdotH = dot(N, H);\n"
         "      if (NdotH > 0.0) spe += att * pow(NdotH, zek_matPower) * zek_lightSpecular[" + n + "].rgb;\n";
  }
  s += "    }\n  }\n";
  return s;
}

std::string Lighting(const ProgramKey& key) {
  if (!key.lighting) {
    return std::string("  zek_diffuse = ") + (key.hasDiffuse ? "a_diffuse" : "vec4(1.0)") + ";\n" +
           // Without a specular colour the fog factor it would carry is 1: no fog.
           "  zek_specular = " + (key.hasSpecular ? "a_specular" : "vec4(0.0, 0.0, 0.0, 1.0)") + ";\n";
  }
  std::string s = "  vec3 amb = vec3(0.0), dif = vec3(0.0), spe = vec3(0.0);\n";
  // Enabled lights are packed at the front of lightTypes, so the first 0 ends the list. The index
  // therefore counts enabled lights, not device slots, and the uniform arrays have to be filled in
  // the same order.
  for (unsigned i = 0; i < kMaxLights && key.lightTypes[i]; ++i) s += LightTerm(key, i);
  s += "  vec4 md = " + MaterialColour(key.diffuseSource, "zek_matDiffuse") + ";\n";
  s += "  vec4 ma = " + MaterialColour(key.ambientSource, "zek_matAmbient") + ";\n";
  s += "  vec4 ms = " + MaterialColour(key.specularSource, "zek_matSpecular") + ";\n";
  s += "  vec4 me = " + MaterialColour(key.emissiveSource, "zek_matEmissive") + ";\n";
  // Alpha comes from the diffuse source alone; lights do not affect it. For one channel with
  // emissive 0.1, ambient 0.5 under 0.2 + 0.2, and diffuse 0.8 under 0.5, the sum is 0.1 + 0.2 +
  // 0.4 = 0.7.
  s += "  zek_diffuse = vec4(clamp(me.rgb + ma.rgb * (zek_globalAmbient.rgb + amb) + md.rgb * dif, 0.0, 1.0), "
       "clamp(md.a, 0.0, 1.0));\n";
  s += "  zek_specular = vec4(clamp(ms.rgb * spe, 0.0, 1.0), clamp(ms.a, 0.0, 1.0));\n";
  return s;
}

// The input coordinate set expanded to four components as Direct3D does
// before a texture transform: (u, 1, 0, 0), (u, v, 1, 0), (u, v, w, 1).
std::string InputCoordinate(const ProgramKey& key, const StageKey& stage) {
  // Pretransformed vertices have no N, eyePos or E in the generated main, so a generation mode set
  // in the key is ignored for them.
  switch (key.pretransformed ? std::uint8_t{kTexGenNone} : stage.texGen) {
    case kTexGenNormal: return "vec4(N, 1.0)";
    case kTexGenPosition: return "vec4(eyePos, 1.0)";
    case kTexGenReflection: return "vec4(reflect(-E, N), 1.0)";  // 2 (E.N) N - E
    default: break;
  }
  const std::string a = "a_tex" + to_string(stage.texcoordIndex);
  switch (key.texcoordSizes[stage.texcoordIndex]) {
    case 1: return "vec4(" + a + ".x, 1.0, 0.0, 0.0)";
    case 2: return "vec4(" + a + ".xy, 1.0, 0.0)";
    case 3: return "vec4(" + a + ".xyz, 1.0)";
    case 4: return a;
    // The layout lacks this coordinate set, so no a_tex input exists to read.
    default: return "vec4(0.0, 0.0, 0.0, 1.0)";
  }
}

// Tells whether main must declare eyePos, N and E. A new use of any of them in the generated text
// needs a matching condition here, or the program will not compile.
bool NeedsEyeSpace(const ProgramKey& key) {
  if (key.pretransformed) return false;
  if (key.lighting || key.fogMode) return true;
  for (unsigned i = 0; i < key.stageCount; ++i) {
    if (key.stages[i].texGen) return true;
  }
  return false;
}

std::string FixedFunctionMain(const ProgramKey& key) {
  std::string s = "void main() {\n";
  if (key.pretransformed) {
    // Undoes the viewport: with a width of 640 and X = 0, x = 320 gives 320 * 2/640 - 1 = 0, the
    // centre. The input w holds 1/w, so multiplying by its inverse restores the w that
    // perspective-correct interpolation needs; an input of 0 counts as w = 1.
    s += "  float w = a_position.w != 0.0 ? 1.0 / a_position.w : 1.0;\n"
         "  vec4 clip = vec4((a_position.x - zek_screen.z) * zek_screen.x - 1.0,\n"
         "                   1.0 - (a_position.y - zek_screen.w) * zek_screen.y, a_position.z, 1.0) * w;\n";
  } else {
    s += "  vec4 pos = vec4(a_position.xyz, 1.0);\n  vec4 clip = zek_worldViewProj * pos;\n";
  }
  if (NeedsEyeSpace(key)) {
    s += "  vec3 eyePos = (zek_worldView * pos).xyz;\n";
    s += key.hasNormal ? "  vec3 N = zek_normalMatrix * a_normal;\n" : "  vec3 N = vec3(0.0);\n";
    // The test leaves a zero normal as it is, since normalising it would divide by zero.
    if (key.normalize) s += "  N = dot(N, N) > 0.0 ? normalize(N) : N;\n";
    s += std::string("  vec3 E = ") + (key.localViewer ? "-normalize(eyePos)" : "vec3(0.0, 0.0, -1.0)") + ";\n";
  }
  s += "  gl_Position = zek_ToGl(clip);\n  gl_PointSize = zek_pointSize;\n";
  s += Lighting(key);
  for (unsigned i = 0; i < key.stageCount; ++i) {
    const StageKey& stage = key.stages[i];
    if (!stage.hasTexture) continue;
    std::string coord = InputCoordinate(key, stage);
    // The matrix belongs to the stage, while the coordinate set is the one the stage selects. In
    // (u, v, 1, 0) the 1 makes the third matrix column a translation.
    if (stage.transformCount) coord = "zek_texMatrix[" + to_string(i) + "] * " + coord;
    s += "  zek_tc" + to_string(i) + " = " + coord + ";\n";
  }
  if (key.fogTable) {
    // This is the Direct3D clip position, before zek_ToGl, so z / w keeps Direct3D's depth range
    // of 0..1.
    s += key.fogFromW ? "  zek_fog = clip.w;\n" : "  zek_fog = clip.z / clip.w;\n";
  } else if (key.fogMode) {
    // Range fog uses the true distance: for a camera-space point (3, 0, 4) that is 5, where plain
    // fog uses the depth 4.
    s += std::string("  zek_fog = zek_FogFactor(") + to_string(key.fogMode) + ", " +
         (key.rangeFog ? "length(eyePos)" : "eyePos.z") + ");\n";
  } else {
    // Reads what Lighting wrote, so the lighting code must come earlier in main.
    s += "  zek_fog = zek_specular.a;\n";
  }
  return s + "}\n";
}

std::string ShaderWrapper(const ProgramKey& key, const VertexShaderObject& shader) {
  std::string s;
  for (unsigned i = 0; i < kVertexShaderInputCount; ++i) {
    s += "layout(location = " + to_string(i) + ") in vec4 v" + to_string(i) + ";\n";
  }
  s += "uniform vec4 c[" + to_string(kVertexShaderConstantCount) + "];\n";
  s += "vec4 oPos, oD0, oD1, oT0, oT1, oT2, oT3, oT4, oT5, oT6, oT7, oFog, oPts;\n";
  s += shader.glsl;
  // Presets stand in for registers the shader does not write: white diffuse, black specular, a fog
  // factor of 1 and a point size of 1. They must be assigned before the entry function runs.
  s += "\nvoid main() {\n"
       "  oPos = vec4(0.0, 0.0, 0.0, 1.0); oD0 = vec4(1.0); oD1 = vec4(0.0);\n"
       "  oT0 = oT1 = oT2 = oT3 = oT4 = oT5 = oT6 = oT7 = vec4(0.0, 0.0, 0.0, 1.0);\n"
       "  oFog = vec4(1.0, 0.0, 0.0, 0.0); oPts = vec4(1.0, 0.0, 0.0, 0.0);\n";
  s += std::string("  ") + kVertexShaderEntry + "();\n";
  s += "  gl_Position = zek_ToGl(oPos);\n"
       "  gl_PointSize = max(oPts.x, 1.0);\n"
       "  zek_diffuse = clamp(oD0, 0.0, 1.0);\n"
       "  zek_specular = clamp(oD1, 0.0, 1.0);\n";
  for (unsigned i = 0; i < key.stageCount; ++i) {
    if (key.stages[i].hasTexture) {
      s += "  zek_tc" + to_string(i) + " = oT" + to_string(key.stages[i].texcoordIndex) + ";\n";
    }
  }
  s += key.fogTable ? "  zek_fog = oPos.z / oPos.w;\n" : "  zek_fog = clamp(oFog.x, 0.0, 1.0);\n";
  return s + "}\n";
}

}  // namespace

std::string VertexProgramSource(const ProgramKey& key, const VertexShaderObject* shader) {
  // GLSL allows only comments and white space before the version directive, so everything else is
  // appended after it.
  std::string s = "#version 330 core\n";
  s += kToGl;
  s += Varyings(key, "out");
  if (shader) return s + ShaderWrapper(key, *shader);
  s += FfpUniforms();
  // Has to follow the uniforms, because the function reads zek_fogParams.
  s += kFogFactor;
  s += Inputs(key);
  return s + FixedFunctionMain(key);
}

}  // namespace zek::d3d8
