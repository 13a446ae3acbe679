// What a draw binds besides its raster state and program, as plain values:
// the backend compares them with what OpenGL has, and a rehearsal keeps
// them to bind the same again in another context.
#pragma once

#include <compare>

#include "device_state.h"
#include "gl.h"

namespace zek::d3d8 {

// A Direct3D colour as OpenGL's red, green, blue, alpha in [0, 1].
void ColourFloats(D3DCOLOR colour, GLfloat out[4]);

// A sampler's parameters, in the stage states' own terms.
struct SamplerParams {
  DWORD addressU = 0, addressV = 0, mag = 0, min = 0, mip = 0, maxMipLevel = 0, lodBias = 0, border = 0;
  auto operator<=>(const SamplerParams&) const = default;
};

void ApplySamplerParams(GLuint sampler, const SamplerParams& params);

// What one vertex attribute location is pointed at; `type` is a D3DVSDT_*.
struct AttributeBinding {
  bool enabled = false;
  GLuint buffer = 0;
  DWORD type = 0, offset = 0, stride = 0;
  auto operator<=>(const AttributeBinding&) const = default;
};

constexpr GLuint kMaxAttributes = 16;

// Points an enabled location at its buffer (binding it as the array buffer).
void PointAttribute(GLuint location, const AttributeBinding& binding);

}  // namespace zek::d3d8
