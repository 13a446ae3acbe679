/*
 * Builds the fragment stage as GLSL text. Each texture stage in the key becomes a block that
 * combines its arguments and writes `current` or `temp`, and the final `current` is the pixel. An
 * argument is first a vec4 expression, then cut down to .rgb or .a and joined by the operation's
 * formula. After the stages come the specular addition, fog and the alpha test, in that order. The
 * text depends on the key alone; the texture factor, fog values and alpha reference are uniforms.
 */
#include <string>

#include "program_glsl.h"
#include "program_glsl_common.h"

namespace zek::d3d8 {
namespace {

using std::string;
using std::to_string;

// An argument as a vec4 expression: its source, complemented and/or with
// alpha replicated.
string ArgValue(std::uint8_t arg) {
  // The expression names variables of the generated main: diffuse, current, temp and specular live
  // through the whole function, tex only inside one stage's block.
  string v;
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: v = "diffuse"; break;
    case D3DTA_CURRENT: v = "current"; break;
    case D3DTA_TEXTURE: v = "tex"; break;
    case D3DTA_TFACTOR: v = "zek_tfactor"; break;
    case D3DTA_SPECULAR: v = "specular"; break;
    case D3DTA_TEMP: v = "temp"; break;
    default: v = "vec4(1.0)"; break;
  }
  // The complement comes before the replication, so both flags together give 1 - alpha in all four
  // channels. The parentheses let callers append .rgb or .a to the whole expression.
  if (arg & D3DTA_COMPLEMENT) v = "(vec4(1.0) - " + v + ")";
  if (arg & D3DTA_ALPHAREPLICATE) v = v + ".aaaa";
  return v;
}

// The result of `op` on arguments a0..a2 (already reduced to the channel
// type: vec3 for colour, float for alpha).
string Operation(std::uint8_t op, const string& a0, const string& a1, const string& a2, const string& one) {
  // Results can leave 0..1 here; Stage clamps them. The mix forms weight a1 by the alpha: at 0.25
  // the result is a quarter of a1 and three quarters of a2.
  switch (op) {
    case D3DTOP_SELECTARG1: return a1;
    case D3DTOP_SELECTARG2: return a2;
    case D3DTOP_MODULATE: case D3DTOP_PREMODULATE: return a1 + " * " + a2;
    case D3DTOP_MODULATE2X: return "2.0 * " + a1 + " * " + a2;
    case D3DTOP_MODULATE4X: return "4.0 * " + a1 + " * " + a2;
    case D3DTOP_ADD: return a1 + " + " + a2;
    case D3DTOP_ADDSIGNED: return a1 + " + " + a2 + " - 0.5";
    case D3DTOP_ADDSIGNED2X: return "2.0 * (" + a1 + " + " + a2 + " - 0.5)";
    case D3DTOP_SUBTRACT: return a1 + " - " + a2;
    case D3DTOP_ADDSMOOTH: return a1 + " + " + a2 + " - " + a1 + " * " + a2;
    case D3DTOP_BLENDDIFFUSEALPHA: return "mix(" + a2 + ", " + a1 + ", diffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA: return "mix(" + a2 + ", " + a1 + ", tex.a)";
    case D3DTOP_BLENDFACTORALPHA: return "mix(" + a2 + ", " + a1 + ", zek_tfactor.a)";
    case D3DTOP_BLENDCURRENTALPHA: return "mix(" + a2 + ", " + a1 + ", current.a)";
    case D3DTOP_BLENDTEXTUREALPHAPM: return a1 + " + " + a2 + " * (1.0 - tex.a)";
    case D3DTOP_MULTIPLYADD: return a0 + " + " + a1 + " * " + a2;
    // `one` has the channel type of the arguments, vec3 or float, so the subtraction suits both
    // callers.
    case D3DTOP_LERP: return a0 + " * " + a1 + " + (" + one + " - " + a0 + ") * " + a2;
    default: return a1;  // bump mapping is not offered in the caps
  }
}

// Colour-only operations that mix in an alpha value.
string ColourOperation(const StageKey& s) {
  const string v1 = ArgValue(s.colorArg1), v2 = ArgValue(s.colorArg2), v0 = ArgValue(s.colorArg0);
  const string c1 = v1 + ".rgb", c2 = v2 + ".rgb";
  switch (s.colorOp) {
    case D3DTOP_MODULATEALPHA_ADDCOLOR: return c1 + " + " + v1 + ".a * " + c2;
    case D3DTOP_MODULATECOLOR_ADDALPHA: return c1 + " * " + c2 + " + " + v1 + ".a";
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR: return "(1.0 - " + v1 + ".a) * " + c2 + " + " + c1;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA: return "(vec3(1.0) - " + c1 + ") * " + c2 + " + " + v1 + ".a";
    // Subtracting 0.5 and scaling by 4 equals expanding both arguments from 0..1 to -1..1 before
    // the dot product. For two arguments of (0.5, 0.5, 1.0) it gives 4 * 0.25 = 1.
    case D3DTOP_DOTPRODUCT3: return "vec3(clamp(4.0 * dot(" + c1 + " - 0.5, " + c2 + " - 0.5), 0.0, 1.0))";
    default: return Operation(s.colorOp, v0 + ".rgb", c1, c2, "vec3(1.0)");
  }
}

string AlphaOperation(const StageKey& s) {
  const string v1 = ArgValue(s.alphaArg1), v2 = ArgValue(s.alphaArg2), v0 = ArgValue(s.alphaArg0);
  // Here the alpha operation reads the colour channels of its arguments, so it cannot go through
  // Operation, which gets only their .a.
  if (s.alphaOp == D3DTOP_DOTPRODUCT3) {
    return "clamp(4.0 * dot(" + v1 + ".rgb - 0.5, " + v2 + ".rgb - 0.5), 0.0, 1.0)";
  }
  return Operation(s.alphaOp, v0 + ".a", v1 + ".a", v2 + ".a", "1.0");
}

string Sample(const StageKey& s, unsigned i) {
  const string tc = "zek_tc" + to_string(i);
  if (!s.hasTexture) return "vec4(1.0)";  // no texture: arguments read opaque white
  string uv = tc + ".xy";
  if (s.projected) {
    // The divisor is the last coordinate the texture transform produced: with a count of 3 the
    // lookup is at xy / z. A count of 2 leaves one usable coordinate, x / y, and the second is set
    // to 0.
    const char* w = s.transformCount == 2 ? ".y" : s.transformCount == 3 ? ".z" : ".w";
    uv = s.transformCount == 2 ? "vec2(" + tc + ".x / " + tc + w + ", 0.0)" : uv + " / " + tc + w;
  }
  return "texture(zek_tex" + to_string(i) + ", " + uv + ")";
}

// The braces give each stage its own tex, rgb and a, while current and temp carry over to the next
// stage. Both rgb and a are computed before the target is assigned, so the alpha operation still
// sees the previous stage's result.
string Stage(const StageKey& s, unsigned i) {
  const string target = s.resultTemp ? "temp" : "current";
  string out = "  {\n    vec4 tex = " + Sample(s, i) + ";\n";
  out += "    vec3 rgb = clamp(" + ColourOperation(s) + ", 0.0, 1.0);\n";
  if (s.colorOp == D3DTOP_DOTPRODUCT3) {
    out += "    float a = rgb.r;\n";  // the dot product goes to every channel
  } else if (s.alphaOp == D3DTOP_DISABLE) {
    // A disabled alpha operation passes on the alpha of current, also when the stage writes temp.
    out += "    float a = current.a;\n";
  } else {
    out += "    float a = clamp(" + AlphaOperation(s) + ", 0.0, 1.0);\n";
  }
  out += "    " + target + " = vec4(rgb, a);\n  }\n";
  return out;
}

string AlphaTest(std::uint8_t func) {
  // Indexed by the D3DCMP value, 1 (never) to 8 (always). Entry 0 is the key's mark for no test
  // and is never used as text.
  static const char* const kTests[] = {"", "false", "a < r", "a == r", "a <= r", "a > r", "a != r", "a >= r", "true"};
  if (func == 0 || func > D3DCMP_ALWAYS) return "";
  // Direct3D compares the 8-bit alpha with the 8-bit reference.
  return string("  {\n    float a = floor(current.a * 255.0 + 0.5), r = zek_alphaRef;\n    if (!(") +
         kTests[func] + ")) discard;\n  }\n";
}

// The meaning of zek_fog depends on the key: under table fog it is a depth to turn into a factor
// here, otherwise the vertex stage has already put the factor in it.
string Fog(const ProgramKey& key) {
  if (!key.fogMode && !key.fogFromSpecular) return "";
  string s;
  if (key.fogTable) {
    s = "  float d = zek_fog, f = 1.0;\n";
    if (key.fogMode == D3DFOG_EXP) s += "  f = exp(-d * zek_fogParams.z);\n";
    if (key.fogMode == D3DFOG_EXP2) s += "  f = exp(-(d * zek_fogParams.z) * (d * zek_fogParams.z));\n";
    // With start 10, end 20 and depth 12.5 the factor is 7.5 / 10 = 0.75, so three quarters of the
    // pixel's colour remain and a quarter is fog.
    if (key.fogMode == D3DFOG_LINEAR) s += "  f = (zek_fogParams.y - d) / (zek_fogParams.y - zek_fogParams.x);\n";
    s += "  f = clamp(f, 0.0, 1.0);\n";
  } else {
    s = "  float f = clamp(zek_fog, 0.0, 1.0);\n";
  }
  return s + "  current.rgb = mix(zek_fogColor.rgb, current.rgb, f);\n";
}

}  // namespace

string FragmentProgramSource(const ProgramKey& key) {
  string s = "#version 330 core\n";
  s += Varyings(key, "in");
  s += "uniform vec4 zek_tfactor;\nuniform vec4 zek_fogColor;\nuniform vec4 zek_fogParams;\n"
       "uniform float zek_alphaRef;\n";
  for (unsigned i = 0; i < key.stageCount; ++i) {
    // The condition must match the one in Sample and Varyings, or the text would use a sampler or
    // coordinate that is not declared.
    if (key.stages[i].hasTexture) s += "uniform sampler2D zek_tex" + to_string(i) + ";\n";
  }
  s += "out vec4 zek_colour;\nvoid main() {\n"
       "  vec4 diffuse = zek_diffuse, specular = zek_specular;\n"
       "  vec4 current = diffuse, temp = vec4(0.0);\n";
  // The first stage finds the diffuse colour in current; with no stages at all that colour is the
  // result.
  for (unsigned i = 0; i < key.stageCount; ++i) s += Stage(key.stages[i], i);
  // Specular is added after texturing, so textures do not darken it, and before fog, so that fog
  // covers it too.
  if (key.specularAdd) s += "  current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);\n";
  s += Fog(key);
  s += AlphaTest(key.alphaFunc);
  return s + "  zek_colour = current;\n}\n";
}

}  // namespace zek::d3d8
