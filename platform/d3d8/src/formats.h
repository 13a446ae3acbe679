// What each supported Direct3D format is in OpenGL: how many bytes a texel
// takes in a locked rectangle, how it is uploaded, and how its channels are
// swizzled so that sampling gives what Direct3D gives (X8 and L8 read alpha
// 1, A8 reads colour 0).
#pragma once

#include <d3d8.h>
#include <epoxy/gl.h>

namespace zek::d3d8 {

struct FormatInfo {
  D3DFORMAT format;
  UINT bytesPerPixel;
  GLenum internalFormat;
  GLenum uploadFormat;
  GLenum uploadType;
  GLint swizzle[4];  // GL_TEXTURE_SWIZZLE_RGBA
  bool depth;
};

// The format's description, or null when the device does not support it.
const FormatInfo* FindFormat(D3DFORMAT format);

bool IsTextureFormat(D3DFORMAT format);       // colour formats CreateTexture accepts
bool IsRenderTargetFormat(D3DFORMAT format);  // colour formats a target may have
bool IsDepthFormat(D3DFORMAT format);         // depth-stencil formats
bool IsDisplayFormat(D3DFORMAT format);       // adapter (display) formats
bool HasAlpha(const FormatInfo& format);      // an alpha channel Direct3D can read

}  // namespace zek::d3d8
