// The binary vertex-shader format of Direct3D 8 (vs.1.0 and vs.1.1), as the
// assembler writes it: a version token, one instruction token per
// instruction followed by its destination and source parameter tokens, and
// an end token. Values are those of the published reference.
#pragma once

#include <cstdint>

namespace zek::vs_format {

// Version token: 0xFFFE in the top half marks a vertex shader.
constexpr uint32_t VersionToken(uint32_t major, uint32_t minor) {
  return 0xFFFE0000u | (major << 8) | minor;
}
constexpr uint32_t kEndToken = 0x0000FFFFu;

// Instruction token: the opcode in bits 0-15, the rest 0 for vs.1.x.
enum Opcode : uint32_t {
  kNop = 0, kMov = 1, kAdd = 2, kSub = 3, kMad = 4, kMul = 5, kRcp = 6,
  kRsq = 7, kDp3 = 8, kDp4 = 9, kMin = 10, kMax = 11, kSlt = 12, kSge = 13,
  kExp = 14, kLog = 15, kLit = 16, kDst = 17, kFrc = 19, kM4x4 = 20,
  kM4x3 = 21, kM3x4 = 22, kM3x3 = 23, kM3x2 = 24, kExpp = 78, kLogp = 79,
};

// Parameter tokens: bit 31 set; register type in bits 28-30; register number
// in bits 0-12.
constexpr uint32_t kParamBit = 0x80000000u;
constexpr uint32_t kRegTypeShift = 28;
constexpr uint32_t kRegTypeMask = 0x70000000u;
constexpr uint32_t kRegNumMask = 0x00001FFFu;

enum RegisterType : uint32_t {
  kTemp = 0,       // r0..r11
  kInput = 1,      // v0..v15
  kConst = 2,      // c0..c95
  kAddress = 3,    // a0
  kRastOut = 4,    // oPos, oFog, oPts (numbers below)
  kAttrOut = 5,    // oD0, oD1
  kTexCrdOut = 6,  // oT0..oT7
};
enum RastOut : uint32_t { kPosition = 0, kFog = 1, kPointSize = 2 };

// Destination: write mask in bits 16-19, x in bit 16.
constexpr uint32_t kWriteMaskShift = 16;
constexpr uint32_t kWriteMaskAll = 0x000F0000u;

// Source: relative addressing through a0.x in bit 13; swizzle in bits 16-23,
// two bits per channel, x first; modifier in bits 24-27.
constexpr uint32_t kRelativeBit = 0x00002000u;
constexpr uint32_t kSwizzleShift = 16;
constexpr uint32_t kSwizzleMask = 0x00FF0000u;
constexpr uint32_t kNoSwizzle = 0x00E40000u;  // .xyzw
constexpr uint32_t kModifierShift = 24;
constexpr uint32_t kModifierMask = 0x0F000000u;
constexpr uint32_t kModNegate = 0x01000000u;

// Declaration token for constants that the text defines: D3DVSD_CONST,
// token type 4 in bits 29-31, count in bits 25-28, first register in 0-6,
// followed by four floats per register.
constexpr uint32_t ConstDeclToken(uint32_t first, uint32_t count) {
  return (4u << 29) | (count << 25) | first;
}

static_assert(VersionToken(1, 1) == 0xFFFE0101u);
static_assert((kNoSwizzle >> kSwizzleShift) == (0 | 1 << 2 | 2 << 4 | 3 << 6));

}  // namespace zek::vs_format
