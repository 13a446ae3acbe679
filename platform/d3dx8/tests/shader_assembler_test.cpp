/*
 * Feeds source text to AssembleVertexShader and compares the three things it returns: the code
 * tokens, the constants made by def lines and the error text. Parameterized suites cover single
 * statements and single mistakes, and separate tests cover comments, definitions, slot counting
 * and several errors at once. The last test assembles 2000 damaged texts and checks the contract
 * the others rely on: either the errors are empty and the code ends with the end token, or the
 * errors name a line and the code is empty.
 */
#include "shader_assembler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using zek::AssembleVertexShader;
using Tokens = std::vector<uint32_t>;

TEST(ShaderAssembler, ScreenQuadShaderGivesHandComputedTokens) {
  // The text as the screen-space quad passes it: its closing newline cut off.
  const char* text =
      "vs.1.0             \ndp4    oPos.x,\tv0, c0      \ndp4    oPos.y, v0, c1      \n"
      "dp4    oPos.z, v0, c2      \ndp4    oPos.w, v0, c3      \nmov\toT0.xy, v7\t\t\t";
  const auto out = AssembleVertexShader(text);
  EXPECT_EQ(out.errors, "");
  // An instruction is an opcode token, then its destination, then its sources. The destination's
  // write mask is one bit per component, so x, y, z and w show as 1, 2, 4 and 8 in the four dp4
  // lines, and .xy as 3. A source without a swizzle carries E4, which is components 0, 1, 2, 3 at
  // two bits each from the lowest up. Register numbers sit in the low bits.
  const Tokens expected = {
      0xFFFE0100,                                  // vs.1.0
      0x00000009, 0xC0010000, 0x90E40000, 0xA0E40000,  // dp4 oPos.x, v0, c0
      0x00000009, 0xC0020000, 0x90E40000, 0xA0E40001,  // dp4 oPos.y, v0, c1
      0x00000009, 0xC0040000, 0x90E40000, 0xA0E40002,  // dp4 oPos.z, v0, c2
      0x00000009, 0xC0080000, 0x90E40000, 0xA0E40003,  // dp4 oPos.w, v0, c3
      0x00000001, 0xE0030000, 0x90E40007,              // mov oT0.xy, v7
      0x0000FFFF};
  EXPECT_EQ(out.code, expected);
  EXPECT_TRUE(out.constants.empty());
}

struct StatementCase {
  const char* statement;
  Tokens tokens;  // between the version and the end token
};

class ShaderStatement : public testing::TestWithParam<StatementCase> {};

// Writes a0 and every temporary, so that any statement may read them.
std::string Prologue() {
  // The version has to be 1.1, since a0 is refused under vs.1.0. The mov reads a single component
  // because a0 has only x.
  std::string text = "vs.1.1\nmov a0.x, v0.x\n";
  for (int r = 0; r < 12; ++r) text += "mov r" + std::to_string(r) + ", v0\n";
  return text;
}

TEST_P(ShaderStatement, EncodesAsPublished) {
  const auto& c = GetParam();
  const auto out = AssembleVertexShader(Prologue() + c.statement + "\n");
  ASSERT_EQ(out.errors, "") << c.statement;
  // One version token, then 13 mov instructions (a0 and r0 to r11) of three tokens each, 40 in
  // all. This must follow any change to Prologue.
  const size_t prologueTokens = 1 + 13 * 3;
  // The extra 1 is the end token. A wrong size stops the test here, before the slice below could
  // cut at the wrong place.
  ASSERT_EQ(out.code.size(), prologueTokens + c.tokens.size() + 1) << c.statement;
  EXPECT_EQ(Tokens(out.code.begin() + prologueTokens, out.code.end() - 1), c.tokens) << c.statement;
  EXPECT_EQ(out.code.back(), 0x0000FFFFu);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, ShaderStatement,
    testing::Values(
        // Negation sets the modifier nibble; .zyxw is 2,1,0,3 two bits each.
        StatementCase{"mov r0, -v1.zyxw", {0x01, 0x800F0000, 0x91C60001}},
        // Short swizzles repeat their last letter: .xy is .xyyy; masks pick bits.
        StatementCase{"dp3 r2.xz, r0.xy, c[a0.x]", {0x08, 0x80050002, 0x80540000, 0xA0E42000}},
        StatementCase{"mov r1, c[a0.x + 10]", {0x01, 0x800F0001, 0xA0E4200A}},
        StatementCase{"mov r1, C[ 7+A0.X ]", {0x01, 0x800F0001, 0xA0E42007}},
        StatementCase{"mov a0.x, r1.x", {0x01, 0xB0010000, 0x80000001}},
        StatementCase{"mov oD1.a, r0.a", {0x01, 0xD0080001, 0x80FF0000}},
        StatementCase{"mov oFog.x, r0.w", {0x01, 0xC0010001, 0x80FF0000}},
        StatementCase{"mov oPts.x, r0.x", {0x01, 0xC0010002, 0x80000000}},
        StatementCase{"mov oT7, v15", {0x01, 0xE00F0007, 0x90E4000F}},
        StatementCase{"mad r11, v0, c95, r3", {0x04, 0x800F000B, 0x90E40000, 0xA0E4005F, 0x80E40003}},
        StatementCase{"add r0, c2, -c2.x", {0x02, 0x800F0000, 0xA0E40002, 0xA1000002}},
        StatementCase{"sub r0, r1, r2", {0x03, 0x800F0000, 0x80E40001, 0x80E40002}},
        StatementCase{"mul r0, r1, r2", {0x05, 0x800F0000, 0x80E40001, 0x80E40002}},
        StatementCase{"rcp r0.w, r1.z", {0x06, 0x80080000, 0x80AA0001}},
        StatementCase{"rsq r0, r1.y", {0x07, 0x800F0000, 0x80550001}},
        StatementCase{"dp4 r0.x, r1, r2", {0x09, 0x80010000, 0x80E40001, 0x80E40002}},
        StatementCase{"min r0, r1, r2", {0x0A, 0x800F0000, 0x80E40001, 0x80E40002}},
        StatementCase{"max r0, r1, r2", {0x0B, 0x800F0000, 0x80E40001, 0x80E40002}},
        StatementCase{"slt r0, r1, r2", {0x0C, 0x800F0000, 0x80E40001, 0x80E40002}},
        StatementCase{"sge r0, r1, r2", {0x0D, 0x800F0000, 0x80E40001, 0x80E40002}},
        StatementCase{"exp r0, r1.w", {0x0E, 0x800F0000, 0x80FF0001}},
        StatementCase{"log r0, r1.w", {0x0F, 0x800F0000, 0x80FF0001}},
        StatementCase{"lit r0, r1", {0x10, 0x800F0000, 0x80E40001}},
        StatementCase{"dst r0, r1, r2", {0x11, 0x800F0000, 0x80E40001, 0x80E40002}},
        StatementCase{"frc r0.xy, r1", {0x13, 0x80030000, 0x80E40001}},
        StatementCase{"m4x4 oPos, v0, c4", {0x14, 0xC00F0000, 0x90E40000, 0xA0E40004}},
        StatementCase{"m4x3 r0.xyz, v0, c4", {0x15, 0x80070000, 0x90E40000, 0xA0E40004}},
        StatementCase{"m3x4 r0, v0, c4", {0x16, 0x800F0000, 0x90E40000, 0xA0E40004}},
        StatementCase{"m3x3 r0.xyz, v3, c93", {0x17, 0x80070000, 0x90E40003, 0xA0E4005D}},
        StatementCase{"m3x2 r0.xy, v0, c4", {0x18, 0x80030000, 0x90E40000, 0xA0E40004}},
        StatementCase{"expp r0, v0.y", {0x4E, 0x800F0000, 0x90550000}},
        StatementCase{"logp r0, v0.y", {0x4F, 0x800F0000, 0x90550000}},
        StatementCase{"nop", {0x00}}));

TEST(ShaderAssembler, CommentsBlankLinesAndLineEndings) {
  // Mixes both line endings, an upper-case version, both line comment styles and a block comment
  // that closes in the middle of a line with an instruction after it. The last line has no newline
  // and must still be assembled.
  const auto out = AssembleVertexShader(
      "; header comment\r\n\r\nVS.1.1 // version\r\n/* a block\ncomment */ mov r0, v0 ; tail\n\n"
      "mov oPos, r0");
  ASSERT_EQ(out.errors, "");
  const Tokens expected = {0xFFFE0101, 0x01, 0x800F0000, 0x90E40000,
                           0x01,       0xC00F0000, 0x80E40000, 0x0000FFFF};
  EXPECT_EQ(out.code, expected);
}

TEST(ShaderAssembler, DefinitionsBecomeDeclarationConstants) {
  const auto out = AssembleVertexShader("vs.1.1\ndef c5, 1.0, -2, 0.5, 0\nmov oPos, c5");
  ASSERT_EQ(out.errors, "");
  // Copies the bit pattern of a float, since the constants are stored as raw 32-bit words; a cast
  // would convert the value instead.
  auto bits = [](float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
  };
  // A definition takes five words: one header with the register number, here 5, in its low bits,
  // then the four values in x, y, z, w order.
  const Tokens expected = {0x80000000u | 1u << 25 | 5u, bits(1.0f), bits(-2.0f), bits(0.5f), bits(0.0f)};
  EXPECT_EQ(out.constants, expected);
  // The def line leaves nothing in the code stream; only the mov that reads c5 appears.
  const Tokens code = {0xFFFE0101, 0x01, 0xC00F0000, 0xA0E40005, 0x0000FFFF};
  EXPECT_EQ(out.code, code);
}

struct ErrorCase {
  const char* text;
  const char* message;  // must appear in the error text
};

class ShaderError : public testing::TestWithParam<ErrorCase> {};

TEST_P(ShaderError, FailsNamingTheLine) {
  const auto& c = GetParam();
  const auto out = AssembleVertexShader(c.text);
  EXPECT_NE(out.errors.find(c.message), std::string::npos) << "errors: " << out.errors;
  // A failed assembly must return no tokens at all, not the part before the mistake.
  EXPECT_TRUE(out.code.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ShaderError,
    testing::Values(
        ErrorCase{"", "line 1: no vs.1.0 or vs.1.1 version line"},
        ErrorCase{"mov r0, v0", "line 1: expected vs.1.0 or vs.1.1"},
        ErrorCase{"ps.1.1\nmov r0, v0", "line 1: expected vs.1.0 or vs.1.1"},
        ErrorCase{"vs.1.1\nmov r0, v0\nmox r1, r0", "line 3: unknown instruction \"mox\""},
        ErrorCase{"vs.1.1\n\n; c\nmov r12, v0", "line 4: register \"r12\" out of range"},
        ErrorCase{"vs.1.1\nmov r0, v16", "line 2: register \"v16\" out of range"},
        ErrorCase{"vs.1.1\nmov r0, c96", "line 2: register \"c96\" out of range"},
        ErrorCase{"vs.1.1\nmov oT8, v0", "line 2: register \"ot8\" out of range"},
        ErrorCase{"vs.1.1\nmov oD2, v0", "line 2: register \"od2\" out of range"},
        ErrorCase{"vs.1.1\nmov q0, v0", "line 2: unknown register \"q0\""},
        ErrorCase{"vs.1.1\nmov r0, c[a1.x]", "line 2: unknown register"},
        ErrorCase{"vs.1.0\nmov a0.x, v0", "line 2: a0 needs vs.1.1"},
        ErrorCase{"vs.1.0\nmov r0, c[a0.x]", "line 2: relative addressing needs vs.1.1"},
        ErrorCase{"vs.1.1\nmov a0, v0", "line 2: a0 is written only by"},
        ErrorCase{"vs.1.1\nadd a0.x, v0, v0", "line 2: a0 is written only by"},
        ErrorCase{"vs.1.1\nmov r0, a0.x", "line 2: only r, v and c registers can be read"},
        ErrorCase{"vs.1.1\nmov r0, oPos", "line 2: only r, v and c registers can be read"},
        ErrorCase{"vs.1.1\nmov v0, r0", "line 2: register v or c cannot be written"},
        ErrorCase{"vs.1.1\nmov -r0, r1", "line 2: a destination cannot be negated"},
        ErrorCase{"vs.1.1\nmov r0.yx, v0", "line 2: bad write mask \".yx\""},
        ErrorCase{"vs.1.1\nmov r0, v0.xyzwx", "line 2: bad component list"},
        ErrorCase{"vs.1.1\nmov r0, v0.q", "line 2: bad component list"},
        ErrorCase{"vs.1.1\nadd r0, c0, c1", "line 2: more than one constant register read"},
        ErrorCase{"vs.1.1\nadd r0, v0, v1", "line 2: more than one input register read"},
        ErrorCase{"vs.1.1\nadd r0, v0", "line 2: \"add\" takes 3 operands, found 2"},
        ErrorCase{"vs.1.1\nadd r0, v0,", "line 2: unknown register \"\""},
        ErrorCase{"vs.1.1\nm4x4 oPos, v0, c93", "line 2: matrix \"c93\" runs past the last register"},
        ErrorCase{"vs.1.1\ndef c0, 1, 2, 3", "line 2: \"def\" takes a constant register"},
        ErrorCase{"vs.1.1\ndef r0, 1, 2, 3, 4", "line 2: \"def\" needs a constant register"},
        ErrorCase{"vs.1.1\ndef c0, 1, 2, x, 4", "line 2: bad number \"x\""},
        ErrorCase{"vs.1.1\r\n/* two\r\nlines */\r\nmov r0, r0, r0", "line 4: \"mov\" takes 2 operands"},
        // Temporaries and a0 hold nothing until written.
        ErrorCase{"vs.1.1\nmov r0.x, v0\nadd oPos, r0, v0", "line 3: r0.yzw read before it is written"},
        ErrorCase{"vs.1.1\nmov r0.xy, v0\ndp3 oPos, r0, v0", "line 3: r0.z read before it is written"},
        ErrorCase{"vs.1.1\nmov r0.xyz, v0\nrcp oPos, r0", "line 3: r0.w read before it is written"},
        ErrorCase{"vs.1.1\nmov r1, v0\nmov r3.xyz, v0\nm4x4 oPos, v0, r1", "line 4: r2.xyzw read before it is written"},
        ErrorCase{"vs.1.1\nmov r0.xz, v0\ndst oPos, r0, r0", "line 3: r0.y read before it is written"},
        ErrorCase{"vs.1.1\nmov oPos, c[a0.x + 1]", "line 2: a0.x read before it is written"}));

TEST(ShaderAssembler, ReadsOnlyWhatWasWrittenPass) {
  // The counterparts of the unwritten-register errors: components that are missing here are ones
  // the instruction does not use. The dp3 leaves out w, lit leaves out z, and rcp needs w alone.
  // The fourth text completes r0 in two steps, its swizzle reading just the x and y already there.
  // The m3x2 reads xyz of two registers, r1 and r2, so r3 may stay unwritten.
  const char* texts[] = {
      "vs.1.1\nmov r0.x, v0\nmov oPos, r0.x",
      "vs.1.1\nmov r0.xyz, v0\ndp3 oPos, r0, r0",
      "vs.1.1\nmov r0.w, v0\nrcp oPos, r0",
      "vs.1.1\nmov r0.xy, v0\nmov r0.zw, r0.yyyx\nmov oPos, r0",
      "vs.1.1\nmov r1.xyz, v0\nmov r2.xyz, v0\nm3x2 oPos.xy, v0, r1",
      "vs.1.1\nmov r0.xyw, v0\nlit oD0, r0",
      "vs.1.1\nmov a0.x, v0.x\nmov oPos, c[a0.x]",
  };
  for (const char* text : texts) EXPECT_EQ(AssembleVertexShader(text).errors, "") << text;
}

TEST(ShaderAssembler, CountsInstructionSlotsUpToTheLimit) {
  // exp and log take 10 slots, frc 3, m4x4 4, the rest 1: 12 x 10 + 2 x 4 = 128.
  std::string text = "vs.1.1\n";
  // Twelve instructions of 10 slots make 120, and the two m4x4 below bring the total to exactly
  // 128, which must still pass.
  for (int i = 0; i < 6; ++i) text += "exp r0, v0.x\nlog r0, v0.x\n";
  text += "m4x4 r1, v0, c0\nm4x4 oPos, v0, c0\n";
  EXPECT_EQ(AssembleVertexShader(text).errors, "");
  EXPECT_EQ(AssembleVertexShader(text + "mov oD0, r0\nmov oD1, r0").errors,
            "line 16: more than 128 instruction slots\n");
  EXPECT_EQ(AssembleVertexShader(text + "frc oD0, r0").errors, "line 16: more than 128 instruction slots\n");
}

TEST(ShaderAssembler, ReportsEveryFaultyLine) {
  // The assembler must carry on after a bad line: both mistakes are reported in source order, each
  // message ending in a newline, and the good line between them adds nothing.
  const auto out = AssembleVertexShader("vs.1.1\nfoo\nmov r0, v0\nbar");
  EXPECT_EQ(out.errors, "line 2: unknown instruction \"foo\"\nline 4: unknown instruction \"bar\"\n");
}

}  // namespace

namespace {

// Text cut or garbled anywhere assembles or fails with a message; it never
// crashes (the sanitizer build checks for stray reads).
TEST(ShaderAssembler, GarbledTextEitherAssemblesOrNamesALine) {
  const std::string good = "vs.1.1\ndp4 oPos.x, v0, c[a0.x + 4]\nmov oT0.xy, -v7.yx ; c\n/* b */ m4x4 r1, v0, c0\n";
  // The seed is fixed, so a failing round comes back on the next run. The generator relies on
  // unsigned arithmetic wrapping at 32 bits.
  uint32_t seed = 99;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  const char alphabet[] = "vsocrdtpxyzwa0123456789.,;/*[]+-_ \n\t";
  for (int round = 0; round < 2000; ++round) {
    // The length runs from 0 to the whole text inclusive, so both the empty and the uncut text can
    // occur.
    std::string text = good.substr(0, next() % (good.size() + 1));
    // Replaces up to three characters. The check for an empty text prevents a remainder by zero,
    // and the - 1 keeps the string's terminating null out of the choice.
    for (int n = next() % 4; n > 0 && !text.empty(); --n) text[next() % text.size()] = alphabet[next() % (sizeof alphabet - 1)];
    const auto out = zek::AssembleVertexShader(text);
    if (out.errors.empty()) {
      // The shortest valid result is the version token followed by the end token.
      ASSERT_GE(out.code.size(), 2u);
      EXPECT_EQ(out.code.back(), 0x0000FFFFu);
    } else {
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(out.errors.rfind("line ", 0), 0u) << out.errors;
      EXPECT_TRUE(out.code.empty());
    }
  }
}

}  // namespace
