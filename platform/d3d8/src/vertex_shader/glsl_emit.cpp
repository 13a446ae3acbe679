/*
 * Writes a decoded shader as GLSL text: a fixed prelude with registers and helpers, then
 * zek_vs_main with at most one assignment per instruction. Statement asks Compute for a vec4
 * expression, which Vector and Scalar assemble from the source operands, and then applies the
 * write mask. The text uses c[], the v inputs and the o outputs without declaring them, so they
 * must be declared ahead of it. Register numbers and types are taken as already checked by the
 * decoder.
 */
#include "glsl_emit.h"

#include <iterator>

namespace zek::d3d8::vs {
namespace {

// Registers and the helpers whose vs.1.1 results GLSL built-ins do not give
// exactly (+infinity for rcp/rsq of 0, -FLT_MAX for log of 0, the
// partial-precision layouts of expp and logp, lit's clamped power).
constexpr const char* kPrelude = R"(vec4 r0 = vec4(0.0), r1 = vec4(0.0), r2 = vec4(0.0), r3 = vec4(0.0);
vec4 r4 = vec4(0.0), r5 = vec4(0.0), r6 = vec4(0.0), r7 = vec4(0.0);
vec4 r8 = vec4(0.0), r9 = vec4(0.0), r10 = vec4(0.0), r11 = vec4(0.0);
int a0 = 0;
const float zek_vs_inf = uintBitsToFloat(0x7F800000u);
const float zek_vs_max = 3.402823466e+38;
vec4 zek_vs_c(int i) { return c[clamp(i, 0, 95)]; }
float zek_vs_rcp(float v) { return v == 1.0 ? 1.0 : v == 0.0 ? zek_vs_inf : 1.0 / v; }
float zek_vs_rsq(float v) {
  v = abs(v);
  return v == 1.0 ? 1.0 : v == 0.0 ? zek_vs_inf : inversesqrt(v);
}
float zek_vs_log(float v) { return v == 0.0 ? -zek_vs_max : log2(abs(v)); }
vec4 zek_vs_expp(float v) { return vec4(exp2(floor(v)), v - floor(v), exp2(v), 1.0); }
vec4 zek_vs_logp(float v) {
  v = abs(v);
  if (v == 0.0) return vec4(-zek_vs_max, 1.0, -zek_vs_max, 1.0);
  int bits = floatBitsToInt(v);
  return vec4(float((bits >> 23) - 127), intBitsToFloat((bits & 0x7FFFFF) | 0x3F800000), log2(v), 1.0);
}
vec4 zek_vs_lit(vec4 s) {
  vec4 d = vec4(1.0, 0.0, 0.0, 1.0);
  if (s.x > 0.0) {
    d.y = s.x;
    if (s.y > 0.0) d.z = pow(s.y, clamp(s.w, -127.9961, 127.9961));
  }
  return d;
}
)";

constexpr char kComponents[] = "xyzw";

// The decoder rejects writes to input and constant registers, which leaves texture coordinates for
// the default. Of the three rasterizer outputs, the one that is neither position nor fog is the
// point size.
std::string DestinationName(const Destination& d) {
  const std::string n = std::to_string(d.number);
  switch (d.type) {
    case D3DSPR_TEMP: return "r" + n;
    case D3DSPR_ADDR: return "a0";
    case D3DSPR_RASTOUT: return d.number == D3DSRO_POSITION ? "oPos" : d.number == D3DSRO_FOG ? "oFog" : "oPts";
    case D3DSPR_ATTROUT: return "oD" + n;
    default: return "oT" + n;  // D3DSPR_TEXCRDOUT
  }
}

std::string RegisterOf(const Source& s, DWORD offset = 0) {
  const std::string n = std::to_string(s.number + offset);
  switch (s.type) {
    case D3DSPR_TEMP: return "r" + n;
    case D3DSPR_INPUT: return "v" + n;
    default: return s.relative ? "zek_vs_c(a0 + " + n + ")" : "c[" + n + "]";  // D3DSPR_CONST
  }
}

// The parentheses make the negated text a single operand, so it can follow another operator or be
// swizzled as a whole.
std::string Negated(const Source& s, std::string text) { return s.negate ? "(-" + text + ")" : text; }

// The whole swizzled source as a vec4; `offset` moves to a following
// register (the rows of a matrix macro).
std::string Vector(const Source& s, DWORD offset = 0) {
  // The sign goes on after the swizzle: a negated c4.wzyx becomes "(-c[4].wzyx)". An identity
  // swizzle is left out because it changes nothing.
  std::string text = RegisterOf(s, offset);
  const bool identity = s.swizzle[0] == 0 && s.swizzle[1] == 1 && s.swizzle[2] == 2 && s.swizzle[3] == 3;
  if (!identity) {
    text += '.';
    for (DWORD c : s.swizzle) text += kComponents[c];
  }
  return Negated(s, text);
}

// The scalar that the one-component instructions read: the swizzled w.
std::string Scalar(const Source& s) { return Negated(s, RegisterOf(s) + "." + kComponents[s.swizzle[3]]); }

// The value of an instruction as a vec4, and which of its components it
// defines (the matrix macros leave the rest alone).
struct Value {
  std::string expression;
  // Uses the bit order of writeMask, x in bit 0, so that Statement can combine the two directly.
  DWORD defined = 0xF;
};

// Each row is a dot product of the first source with the next register of the second. For m4x3
// with c4 the rows are c4, c5 and c6, and defined is (1 << 3) - 1 = 7, that is x, y and z. The
// "0.0" in the unused places only completes the vec4.
Value Matrix(const Instruction& in, int rows, bool fourWide) {
  std::string e = "vec4(";
  for (int row = 0; row < 4; ++row) {
    if (row) e += ", ";
    if (row >= rows) {
      e += "0.0";
      continue;
    }
    const std::string a = Vector(in.src[0]), b = Vector(in.src[1], row);
    e += fourWide ? "dot(" + a + ", " + b + ")" : "dot((" + a + ").xyz, (" + b + ").xyz)";
  }
  return {e + ")", (1u << rows) - 1};
}

// Scalar results are spread over all four components with vec4(), so that any write mask finds its
// value.
Value Compute(const Instruction& in) {
  auto v = [&in](int i) { return Vector(in.src[i]); };
  switch (in.opcode) {
    case D3DSIO_MOV: return {v(0)};
    case D3DSIO_ADD: return {v(0) + " + " + v(1)};
    case D3DSIO_SUB: return {v(0) + " - " + v(1)};
    case D3DSIO_MUL: return {v(0) + " * " + v(1)};
    case D3DSIO_MAD: return {v(0) + " * " + v(1) + " + " + v(2)};
    case D3DSIO_DP3: return {"vec4(dot((" + v(0) + ").xyz, (" + v(1) + ").xyz))"};
    case D3DSIO_DP4: return {"vec4(dot(" + v(0) + ", " + v(1) + "))"};
    case D3DSIO_MIN: return {"min(" + v(0) + ", " + v(1) + ")"};
    case D3DSIO_MAX: return {"max(" + v(0) + ", " + v(1) + ")"};
    // Converting the boolean vector to vec4 yields 1.0 for true and 0.0 for false, per component.
    case D3DSIO_SLT: return {"vec4(lessThan(" + v(0) + ", " + v(1) + "))"};
    case D3DSIO_SGE: return {"vec4(greaterThanEqual(" + v(0) + ", " + v(1) + "))"};
    case D3DSIO_RCP: return {"vec4(zek_vs_rcp(" + Scalar(in.src[0]) + "))"};
    case D3DSIO_RSQ: return {"vec4(zek_vs_rsq(" + Scalar(in.src[0]) + "))"};
    case D3DSIO_EXP: return {"vec4(exp2(" + Scalar(in.src[0]) + "))"};
    case D3DSIO_LOG: return {"vec4(zek_vs_log(" + Scalar(in.src[0]) + "))"};
    case D3DSIO_EXPP: return {"zek_vs_expp(" + Scalar(in.src[0]) + ")"};
    case D3DSIO_LOGP: return {"zek_vs_logp(" + Scalar(in.src[0]) + ")"};
    case D3DSIO_LIT: return {"zek_vs_lit(" + v(0) + ")"};
    case D3DSIO_DST: return {"vec4(1.0, (" + v(0) + ").y * (" + v(1) + ").y, (" + v(0) + ").z, (" + v(1) + ").w)"};
    case D3DSIO_FRC: return {"fract(" + v(0) + ")"};
    case D3DSIO_M4x4: return Matrix(in, 4, true);
    case D3DSIO_M4x3: return Matrix(in, 3, true);
    case D3DSIO_M3x4: return Matrix(in, 4, false);
    case D3DSIO_M3x3: return Matrix(in, 3, false);
    default: return Matrix(in, 2, false);  // D3DSIO_M3x2; the decoder admits nothing else
  }
}

// The right side is evaluated completely before the assignment, so an instruction may read the
// register it writes, as in m4x4 r0, r0, c0. Splitting a matrix into one statement per row would
// let later rows read overwritten components.
std::string Statement(const Instruction& in) {
  // Handled before Compute because a0 is an int in the prelude, not a vec4. Floor rounds toward
  // minus infinity, so -0.5 gives -1 where a plain int() would give 0.
  if (in.dst.type == D3DSPR_ADDR)  // mov a0.x: the swizzled x, rounded down
    return "  a0 = int(floor((" + Vector(in.src[0]) + ").x));\n";
  const Value value = Compute(in);
  const DWORD mask = in.dst.writeMask & value.defined;
  // Happens when the mask selects only undefined components: m3x2 defines x and y (3), and a write
  // to .zw (12) leaves nothing.
  if (mask == 0) return "";
  const std::string name = DestinationName(in.dst);
  if (mask == 0xF) return "  " + name + " = " + value.expression + ";\n";
  // The same components are named on both sides, so every channel keeps its own value. A mask of 5
  // on r0 gives "r0.xz = (...).xz", and a full mask with m4x3 shrinks to .xyz, leaving w as it
  // was.
  std::string components;
  for (int c = 0; c < 4; ++c)
    if (mask & (1u << c)) components += kComponents[c];
  return "  " + name + "." + components + " = (" + value.expression + ")." + components + ";\n";
}

}  // namespace

std::string EmitGlsl(const DecodedShader& shader) {
  std::string glsl = "// translated from vs.1." + std::to_string(shader.minorVersion) + " tokens\n";
  // The prelude comes first because GLSL needs registers and helper functions declared before
  // zek_vs_main uses them.
  glsl += kPrelude;
  glsl += "void zek_vs_main() {\n";
  for (const Instruction& in : shader.instructions) glsl += Statement(in);
  glsl += "}\n";
  return glsl;
}

}  // namespace zek::d3d8::vs
