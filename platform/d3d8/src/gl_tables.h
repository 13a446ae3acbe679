// Direct3D enumerations to OpenGL, one table per enumeration, indexed by the
// Direct3D value (slot 0 unused where the enumeration starts at 1).
#pragma once

#include <d3d8.h>

#include <array>

#include "gl.h"

namespace zek::d3d8 {

inline constexpr std::array<GLenum, 14> kGlBlendFactor = {
    GL_ONE,                       // (unused)
    GL_ZERO,                      // ZERO
    GL_ONE,                       // ONE
    GL_SRC_COLOR,                 // SRCCOLOR
    GL_ONE_MINUS_SRC_COLOR,       // INVSRCCOLOR
    GL_SRC_ALPHA,                 // SRCALPHA
    GL_ONE_MINUS_SRC_ALPHA,       // INVSRCALPHA
    GL_DST_ALPHA,                 // DESTALPHA
    GL_ONE_MINUS_DST_ALPHA,       // INVDESTALPHA
    GL_DST_COLOR,                 // DESTCOLOR
    GL_ONE_MINUS_DST_COLOR,       // INVDESTCOLOR
    GL_SRC_ALPHA_SATURATE,        // SRCALPHASAT
    GL_SRC_ALPHA,                 // BOTHSRCALPHA (destination becomes INVSRCALPHA)
    GL_ONE_MINUS_SRC_ALPHA,       // BOTHINVSRCALPHA (destination becomes SRCALPHA)
};
static_assert(kGlBlendFactor.size() == D3DBLEND_BOTHINVSRCALPHA + 1);

inline constexpr std::array<GLenum, 6> kGlBlendOp = {
    GL_FUNC_ADD,               // (unused)
    GL_FUNC_ADD,               // ADD
    GL_FUNC_SUBTRACT,          // SUBTRACT
    GL_FUNC_REVERSE_SUBTRACT,  // REVSUBTRACT
    GL_MIN,                    // MIN
    GL_MAX,                    // MAX
};
static_assert(kGlBlendOp.size() == D3DBLENDOP_MAX + 1);

inline constexpr std::array<GLenum, 9> kGlCompare = {
    GL_ALWAYS,    // (unused)
    GL_NEVER,     // NEVER
    GL_LESS,      // LESS
    GL_EQUAL,     // EQUAL
    GL_LEQUAL,    // LESSEQUAL
    GL_GREATER,   // GREATER
    GL_NOTEQUAL,  // NOTEQUAL
    GL_GEQUAL,    // GREATEREQUAL
    GL_ALWAYS,    // ALWAYS
};
static_assert(kGlCompare.size() == D3DCMP_ALWAYS + 1);

inline constexpr std::array<GLenum, 9> kGlStencilOp = {
    GL_KEEP,       // (unused)
    GL_KEEP,       // KEEP
    GL_ZERO,       // ZERO
    GL_REPLACE,    // REPLACE
    GL_INCR,       // INCRSAT
    GL_DECR,       // DECRSAT
    GL_INVERT,     // INVERT
    GL_INCR_WRAP,  // INCR
    GL_DECR_WRAP,  // DECR
};
static_assert(kGlStencilOp.size() == D3DSTENCILOP_DECR + 1);

inline constexpr std::array<GLenum, 6> kGlAddress = {
    GL_REPEAT,           // (unused)
    GL_REPEAT,           // WRAP
    GL_MIRRORED_REPEAT,  // MIRROR
    GL_CLAMP_TO_EDGE,    // CLAMP
    GL_CLAMP_TO_BORDER,  // BORDER
    GL_CLAMP_TO_EDGE,    // MIRRORONCE (not offered in the caps; clamps)
};
static_assert(kGlAddress.size() == D3DTADDRESS_MIRRORONCE + 1);

inline constexpr std::array<GLenum, 7> kGlPrimitive = {
    GL_POINTS,          // (unused)
    GL_POINTS,          // POINTLIST
    GL_LINES,           // LINELIST
    GL_LINE_STRIP,      // LINESTRIP
    GL_TRIANGLES,       // TRIANGLELIST
    GL_TRIANGLE_STRIP,  // TRIANGLESTRIP
    GL_TRIANGLE_FAN,    // TRIANGLEFAN
};
static_assert(kGlPrimitive.size() == D3DPT_TRIANGLEFAN + 1);

inline constexpr std::array<GLenum, 4> kGlPolygonMode = {
    GL_FILL,   // (unused)
    GL_POINT,  // POINT
    GL_LINE,   // WIREFRAME
    GL_FILL,   // SOLID
};
static_assert(kGlPolygonMode.size() == D3DFILL_SOLID + 1);

// A table entry, or the fallback for values outside the enumeration.
template <std::size_t N>
constexpr GLenum Lookup(const std::array<GLenum, N>& table, DWORD value, GLenum fallback) {
  return value < N && value != 0 ? table[value] : fallback;
}

}  // namespace zek::d3d8
