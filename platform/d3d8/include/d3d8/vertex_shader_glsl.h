// The vertex-shader translator: a vs.1.0 / vs.1.1 token stream (as
// CreateVertexShader receives it) becomes GLSL 3.30 core source that the
// device links into its own vertex-program wrapper.
//
// The GLSL contract (the wrapper provides every declaration named here; the
// translated text must not redeclare them and must not contain #version):
//
//   in vec4 v0 ... v15;      input registers; attribute location = register
//                            number. Unfed inputs read (0, 0, 0, 1).
//   uniform vec4 c[96];      constant registers c0..c95 (SetVertexShaderConstant).
//   vec4 oPos;               plain globals the shader writes, the output
//   vec4 oD0, oD1;           registers under their own names. oFog and oPts
//   vec4 oT0 ... oT7;        are vec4 too; the wrapper reads their .x.
//   vec4 oFog, oPts;         The wrapper sets them before the call to:
//                            oPos (0,0,0,1), oD0 (1,1,1,1), oD1 (0,0,0,0),
//                            oT* (0,0,0,1), oFog (1,0,0,0), oPts (1,0,0,0).
//
// The translated text defines `void zek_vs_main()` (kVertexShaderEntry) and
// may define its own globals and helper functions (names starting with
// `zek_vs_` or the registers' own: r0..r11, a0). Inside it, oPos is the
// Direct3D clip-space position exactly as the shader computed it; the
// wrapper alone converts it to OpenGL clip space (depth 0..w to -w..w, and
// the flip for top-down render targets) and clamps oD0/oD1 to 0..1.
//
// Relative addressing c[a0.x + n] reads the constant file with the index
// clamped to 0..95. Instruction semantics follow the published vs.1.1
// reference (e.g. rcp/rsq of 0 give +infinity; mov to a0 rounds down).
#pragma once

#include <win32/types.h>

#include <cstddef>
#include <string>

namespace zek::d3d8 {

inline constexpr const char* kVertexShaderEntry = "zek_vs_main";
inline constexpr unsigned kVertexShaderConstantCount = 96;
inline constexpr unsigned kVertexShaderInputCount = 16;

// Translates tokens[0..count) (version token first, D3DVS_END() last; the
// stream may be shorter than count). On success fills glsl and returns true;
// on failure (unknown opcode or register, wrong version, missing end token,
// truncated instruction) fills error with one line naming the problem and
// the token offset, and returns false.
bool TranslateVertexShader(const DWORD* tokens, std::size_t count, std::string& glsl, std::string& error);

}  // namespace zek::d3d8
