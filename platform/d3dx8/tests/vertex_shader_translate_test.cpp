// The translator of vertex-shader tokens to GLSL, run on the OpenGL driver:
// text -> our assembler -> tokens -> GLSL -> one vertex -> outputs, against
// values worked out from the published definition of each instruction.
#include <d3d8/vertex_shader_glsl.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "shader_assembler.h"
#include "vertex_shader_runner.h"

namespace {

using zek::test::Vec4;
using zek::test::VertexShaderOutputs;
using zek::test::VertexShaderRunner;

constexpr float kInf = std::numeric_limits<float>::infinity();

// The inputs and constants every case runs with.
struct Registers {
  // The array sizes must match the array references that Run takes.
  Vec4 v[16];
  Vec4 c[96];
  // Registers not set below stay at (0, 0, 0, 1) for inputs and zero for constants. Many cases
  // share these values, so changing one means working out every expected result that reads it.
  Registers() {
    for (auto& r : v) r = {0, 0, 0, 1};
    for (auto& r : c) r = {0, 0, 0, 0};
    v[0] = {1, 2, 3, 4};
    v[1] = {-2, 0.5f, 8, 0.25f};
    // Feeds a0, one rounding or clamping case in each component: 2.7 floors to 2, -0.5 to -1, 200
    // runs past the last constant and -3 + 1 falls below the first.
    v[2] = {2.7f, -0.5f, 200, -3};
    v[3] = {9, 5, 9, 7};
    c[0] = {0.5f, -1, 2, 3};
    c[1] = {4, 3, 2, 1};
    c[2] = {0, 1, 2.5f, 10};
    c[4] = {0.5f, 0.8f, 0, 2};
    // With v[3], the nines sit in components that dst must ignore: the result is (1, 2 * 5, 3, 7),
    // and a stray 9 shows a wrong pick.
    c[5] = {9, 2, 3, 9};
    c[7] = {1.25f, -1.25f, 3, -0.5f};
    // c[8] to c[11] are the rows for the matrix macros. With v0, the first dp4 row gives 1 + 4 + 9
    // + 16 = 30 and the first dp3 row 14.
    c[8] = {1, 2, 3, 4};
    c[9] = {5, 6, 7, 8};
    c[10] = {9, 10, 11, 12};
    c[11] = {13, 14, 15, 16};
    // The target of both rounding cases: 2 + 10 and -1 + 13 are 12. Rounding 2.7 to nearest or
    // cutting -0.5 to 0 would reach c[13], which is zero.
    c[12] = {7, 7, 7, 7};
    c[14] = {1, 2, 0, 200};
    // For lit, a negative x gives 0 for both diffuse and specular, although y is positive.
    c[15] = {-1, 2, 0, 2};
    // For lit, a positive x with a negative y keeps the diffuse 0.5 but gives no specular.
    c[16] = {0.5f, -1, 0, 2};
    // Distinct from the zeros around it, so a clamped index can be told from a wrong one.
    c[95] = {95, 95, 95, 95};
  }
};

enum class Out { Pos, D0, D1, T0, T1, T7, FogX, PtsX };

struct Expect {
  Out output;
  Vec4 value;
};

// The text may hold several instructions, separated by newlines.
struct Case {
  const char* text;  // after "vs.1.1"
  std::vector<Expect> expected;
};

// Fog and point size compare x alone; the other components are set to zero, so Expect must have
// zeros there. A new Out value needs its own case, or it reads oPts.x through the default.
Vec4 Pick(const VertexShaderOutputs& o, Out which) {
  switch (which) {
    case Out::Pos: return o.oPos;
    case Out::D0: return o.oD0;
    case Out::D1: return o.oD1;
    case Out::T0: return o.oT[0];
    case Out::T1: return o.oT[1];
    case Out::T7: return o.oT[7];
    case Out::FogX: return {o.oFog[0], 0, 0, 0};
    default: return {o.oPts[0], 0, 0, 0};
  }
}

Vec4 All(float f) { return {f, f, f, f}; }

// Expected values follow by hand from Registers. dp3 of v0 and c1 is 4 + 6 + 6 = 16, and dp4 adds
// 4 * 1 for 20. expp of 2.5 gives 2^2, the fraction 0.5, 2^2.5 and 1; logp of 10 gives exponent 3,
// mantissa 1.25, log2(10) and 1. Components outside the write mask, or not produced by a macro,
// show the wrapper's default (0, 0, 0, 1).
const Case kCases[] = {
    {"mov oT0, -v1.wzyx", {{Out::T0, {-0.25f, -8, -0.5f, 2}}}},
    {"mov oT1.xz, v0", {{Out::T1, {1, 0, 3, 1}}}},
    {"add oT0, v0, c0", {{Out::T0, {1.5f, 1, 5, 7}}}},
    {"sub oT0, v0, c0.x", {{Out::T0, {0.5f, 1.5f, 2.5f, 3.5f}}}},
    {"mul oT0, v1, c0", {{Out::T0, {-1, -0.5f, 16, 0.75f}}}},
    {"mad oT0, v0, c0, v0", {{Out::T0, {1.5f, 0, 9, 16}}}},
    {"dp3 oT0, v0, c1", {{Out::T0, All(16)}}},
    {"dp4 oT0, v0, c1", {{Out::T0, All(20)}}},
    {"dp3 oT0.y, v0.xxxx, -c1", {{Out::T0, {0, -9, 0, 1}}}},
    // One-component instructions read the swizzled w when no single
    // component is named.
    {"rcp oT0, v1.z", {{Out::T0, All(0.125f)}}},
    {"rcp oT0, v1", {{Out::T0, All(4)}}},
    {"rcp oT0, -v1.y", {{Out::T0, All(-2)}}},
    {"rcp oT0, c2.x", {{Out::T0, All(kInf)}}},
    {"rcp oT0, c2.y", {{Out::T0, All(1)}}},
    {"rsq oT0, v1.z", {{Out::T0, All(0.35355339f)}}},
    {"rsq oT0, -v1.z", {{Out::T0, All(0.35355339f)}}},
    {"rsq oT0, c2.x", {{Out::T0, All(kInf)}}},
    {"min oT0, v0, c1", {{Out::T0, {1, 2, 2, 1}}}},
    {"max oT0, v0, c1", {{Out::T0, {4, 3, 3, 4}}}},
    {"slt oT0, v0, c1", {{Out::T0, {1, 1, 0, 0}}}},
    {"sge oT0, v0, c1.y", {{Out::T0, {0, 0, 1, 1}}}},
    {"exp oT0, v0.y", {{Out::T0, All(4)}}},
    {"exp oT0, c0.x", {{Out::T0, All(1.41421356f)}}},
    {"log oT0, v1.z", {{Out::T0, All(3)}}},
    {"log oT0, -v1.z", {{Out::T0, All(3)}}},
    {"log oT0, c2.x", {{Out::T0, All(-FLT_MAX)}}},
    {"expp oT0, c2.z", {{Out::T0, {4, 0.5f, 5.65685425f, 1}}}},
    {"logp oT0, c2.w", {{Out::T0, {3, 1.25f, 3.32192809f, 1}}}},
    {"logp oT0, c2.x", {{Out::T0, {-FLT_MAX, 1, -FLT_MAX, 1}}}},
    {"lit oT0, c4", {{Out::T0, {1, 0.5f, 0.64f, 1}}}},
    {"lit oT0, c15", {{Out::T0, {1, 0, 0, 1}}}},
    {"lit oT0, c16", {{Out::T0, {1, 0.5f, 0, 1}}}},
    {"lit oT0, c14", {{Out::T0, {1, 1, 3.3936e38f, 1}}}},  // power clamped to 127.9961
    {"dst oT0, c5, v3", {{Out::T0, {1, 10, 3, 7}}}},
    {"frc oT0, c7", {{Out::T0, {0.25f, 0.75f, 0, 0.5f}}}},
    {"m4x4 oPos, v0, c8", {{Out::Pos, {30, 70, 110, 150}}}},
    {"m4x3 oT0, v0, c8", {{Out::T0, {30, 70, 110, 1}}}},
    {"m3x4 oT0, v0, c8", {{Out::T0, {14, 38, 62, 86}}}},
    {"m3x3 oT0, v0, c8", {{Out::T0, {14, 38, 62, 1}}}},
    {"m3x2 oT0, v0, c8", {{Out::T0, {14, 38, 0, 1}}}},
    {"m3x2 oT0, -v0.zyxw, c8", {{Out::T0, {-10, -34, 0, 1}}}},
    // A macro whose destination is also its source reads the old value.
    {"mov r0, v0\nm3x3 r0.xyz, r0, c8\nmov oT0, r0", {{Out::T0, {14, 38, 62, 4}}}},
    // mov to a0 rounds down; the index is clamped to the constant file.
    {"mov a0.x, v2.x\nmov oT0, c[a0.x + 10]", {{Out::T0, All(7)}}},
    {"mov a0.x, v2.y\nmov oT0, c[a0.x + 13]", {{Out::T0, All(7)}}},
    {"mov a0.x, v2.z\nmov oT0, c[a0.x]", {{Out::T0, All(95)}}},
    {"mov a0.x, v2.w\nmov oT0, c[a0.x + 1]", {{Out::T0, {0.5f, -1, 2, 3}}}},
    {"mov a0.x, v2.x\nm4x4 oT0, v0, c[a0.x + 6]", {{Out::T0, {30, 70, 110, 150}}}},
    {"mov oD0, c7\nmov oD1, v1\nmov oFog.x, v0.z\nmov oPts.x, v0.w\nmov oT7, c1\nmov oPos, v0",
     {{Out::D0, {1.25f, -1.25f, 3, -0.5f}},
      {Out::D1, {-2, 0.5f, 8, 0.25f}},
      {Out::FogX, {3, 0, 0, 0}},
      {Out::PtsX, {4, 0, 0, 0}},
      {Out::T7, {4, 3, 2, 1}},
      {Out::Pos, {1, 2, 3, 4}}}},
    // Untouched outputs keep the wrapper's defaults.
    {"mov oPos, v0", {{Out::D0, All(1)}, {Out::T0, {0, 0, 0, 1}}}},
};

// Infinity is compared exactly because inf - inf is NaN and would fail the tolerance test; FLT_MAX
// is too, as its tolerance would be huge. Other values may differ by 1e-4, scaled by the expected
// value above 1: 110 allows 0.011. A NaN result fails on either path.
bool Near(float actual, float expected) {
  if (std::isinf(expected) || std::fabs(expected) == FLT_MAX) return actual == expected;
  return std::fabs(actual - expected) <= 1e-4f * std::max(1.0f, std::fabs(expected));
}

// The runner is static because GoogleTest builds a new fixture object for each case, while one
// OpenGL context serves the whole suite.
class TranslatedShader : public testing::TestWithParam<Case> {
 protected:
  // On failure the pointer stays null and openError_ holds the reason, which each case then
  // reports. The fixture owns the released pointer until TearDownTestSuite.
  static void SetUpTestSuite() { runner_ = VertexShaderRunner::Create(openError_).release(); }
  static void TearDownTestSuite() { delete runner_; }
  static VertexShaderRunner* runner_;
  static std::string openError_;
};
VertexShaderRunner* TranslatedShader::runner_ = nullptr;
std::string TranslatedShader::openError_;

// A case stops at the first stage that fails, since the next needs its result. The final
// comparisons use EXPECT, so one run shows every wrong component.
TEST_P(TranslatedShader, GivesThePublishedResults) {
  ASSERT_NE(runner_, nullptr) << "OpenGL unavailable: " << openError_;
  const Case& c = GetParam();
  // The version line is added here, so case texts must not have one.
  const auto assembled = zek::AssembleVertexShader(std::string("vs.1.1\n") + c.text);
  ASSERT_EQ(assembled.errors, "");
  std::string glsl, error;
  ASSERT_TRUE(zek::d3d8::TranslateVertexShader(assembled.code.data(), assembled.code.size(), glsl, error)) << error;
  const Registers registers;
  // Fresh registers go in for each case, and the outputs start from the wrapper's defaults, so no
  // case depends on another.
  const auto out = runner_->Run(glsl, registers.v, registers.c, error);
  ASSERT_TRUE(out) << error;
  for (const Expect& e : c.expected) {
    const Vec4 actual = Pick(*out, e.output);
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(Near(actual[i], e.value[i]))
          << c.text << ": output " << int(e.output) << "[" << i << "] = " << actual[i] << ", expected " << e.value[i];
  }
}

// Each entry becomes a test named by its index, so inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Instructions, TranslatedShader, testing::ValuesIn(kCases));

// The message is a fragment that must occur somewhere in the translator's error, not the full
// text.
struct BadStream {
  const char* what;
  std::vector<DWORD> tokens;
  const char* message;
};

// Tokens count from 0 at the version token. In "c96" the instruction is token 1, its destination 2
// and its source 3, and the low bits 0x60 are 96, one past the last constant. Apart from its one
// fault, a stream should stay well formed, or another check may answer first.
TEST(TranslateVertexShader, RefusesBrokenStreamsNamingTheToken) {
  const BadStream cases[] = {
      {"pixel shader", {0xFFFF0101, 0x0000FFFF}, "token 0: not a vs.1.0 or vs.1.1"},
      {"vs.2.0", {0xFFFE0200, 0x0000FFFF}, "token 0:"},
      {"no end", {0xFFFE0101, 0x01, 0x800F0000, 0x90E40000}, "no end token"},
      {"cut short", {0xFFFE0101, 0x02, 0x800F0000, 0x90E40000}, "token 1: instruction cut short"},
      {"unknown opcode", {0xFFFE0101, 0x42, 0x800F0000, 0x90E40000, 0x0000FFFF}, "token 1: unknown opcode 66"},
      {"writes v0", {0xFFFE0101, 0x01, 0x900F0000, 0x90E40000, 0x0000FFFF}, "token 2: input or constant"},
      {"r12", {0xFFFE0101, 0x01, 0x800F000C, 0x90E40000, 0x0000FFFF}, "token 2: destination register out of range"},
      {"reads oPos", {0xFFFE0101, 0x01, 0x800F0000, 0xC0E40000, 0x0000FFFF}, "token 3: register type cannot be read"},
      {"c96", {0xFFFE0101, 0x01, 0x800F0000, 0xA0E40060, 0x0000FFFF}, "token 3: source register out of range"},
      {"relative r0", {0xFFFE0101, 0x01, 0x800F0000, 0x80E42000, 0x0000FFFF}, "token 3: relative addressing"},
      {"bias modifier", {0xFFFE0101, 0x01, 0x800F0000, 0x92E40000, 0x0000FFFF}, "token 3: source modifier"},
      {"add to a0", {0xFFFE0101, 0x02, 0xB0010000, 0x90E40000, 0x90E40000, 0x0000FFFF}, "token 2: a0 written"},
      {"saturate", {0xFFFE0101, 0x01, 0x801F0000, 0x90E40000, 0x0000FFFF}, "token 2: destination modifier"},
      {"parameter first", {0xFFFE0101, 0x800F0000, 0x0000FFFF}, "token 1: parameter token"},
  };
  for (const auto& c : cases) {
    std::string glsl, error;
    EXPECT_FALSE(zek::d3d8::TranslateVertexShader(c.tokens.data(), c.tokens.size(), glsl, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
  // An empty stream has no version token to read, so it must be refused without touching the null
  // pointer.
  std::string glsl, error;
  EXPECT_FALSE(zek::d3d8::TranslateVertexShader(nullptr, 0, glsl, error));
}

TEST(TranslateVertexShader, SkipsCommentsAndNops) {
  // The upper half of 0x0002FFFE is the comment's length, so the next two tokens are skipped as
  // data; the zero after them is a nop. The token behind the end token must have no effect.
  const std::vector<DWORD> tokens = {0xFFFE0100, 0x0002FFFE, 0x12345678, 0x9ABCDEF0, 0x00000000,
                                     0x01,       0xC00F0000, 0x90E40000, 0x0000FFFF, 0xDEADBEEF};
  std::string glsl, error;
  ASSERT_TRUE(zek::d3d8::TranslateVertexShader(tokens.data(), tokens.size(), glsl, error)) << error;
  // Pins the exact text: a full write mask and an unswizzled source come out as a plain
  // assignment, so a change in the translator's formatting fails here.
  EXPECT_NE(glsl.find("oPos = v0;"), std::string::npos) << glsl;
  EXPECT_NE(glsl.find(std::string("void ") + zek::d3d8::kVertexShaderEntry + "()"), std::string::npos);
  // The version line belongs to whoever wraps the function, as a second one would not compile.
  EXPECT_EQ(glsl.find("#version"), std::string::npos);
}

}  // namespace
