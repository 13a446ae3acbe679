// What one OpenGL context binds for draws, kept so that only what changes
// is set: the fixed state (the shadow), samplers, a vertex array per set of
// attribute bindings, and buffers for the program's own vertices and
// indices. The device's context has one; so has each context that draws a
// rehearsal ahead of it, which must bind the same way for the rasteriser to
// build the same code.
#pragma once

#include <array>
#include <compare>
#include <map>

#include "device_state.h"
#include "gl.h"
#include "gl_bindings.h"
#include "gl_shadow.h"

namespace zek::d3d8 {

using AttributeSet = std::array<AttributeBinding, kMaxAttributes>;

// A draw's state in OpenGL's terms: what the rasteriser's code depends on,
// and the objects it is drawn with. Attribute buffer 0 stands for the
// program's own vertices, elements 0 for its own indices.
struct GlDrawState {
  GLint targetFormat = 0;  // internal format of the colour target, asked only when rehearsing
  bool depth = false;
  std::array<GLint, 4> viewport{};
  std::array<GLfloat, 2> depthRange{0.0f, 1.0f};
  RasterState raster;
  GLuint program = 0;
  std::array<GLuint, kMaxTextureStages> textures{};  // 0 where a stage samples nothing
  std::array<SamplerParams, kMaxTextureStages> samplers{};
  AttributeSet attributes{};
  GLenum mode = GL_TRIANGLES;
  GLenum indexType = 0;  // 0: not indexed
  GLuint elements = 0;   // the index buffer
  auto operator<=>(const GlDrawState&) const = default;
};

class GlDrawContext {
 public:
  // With the context current; so is the destruction.
  GlDrawContext();
  ~GlDrawContext();
  GlDrawContext(const GlDrawContext&) = delete;
  GlDrawContext& operator=(const GlDrawContext&) = delete;

  GlShadow shadow;

  // Stage i samples textures[i] (0: nothing) with samplers[i].
  void BindTextures(const std::array<GLuint, kMaxTextureStages>& textures,
                    const std::array<SamplerParams, kMaxTextureStages>& samplers);
  // The vertex array of exactly these bindings, made the first time. The
  // rasteriser's code depends on more of a vertex array than its bindings
  // show, so one made once per set is what draws the same everywhere.
  void BindVertexArray(const AttributeSet& attributes);
  // The element buffer of the bound vertex array.
  void BindElements(GLuint buffer);
  // The program's own vertices or indices, in a freshly orphaned buffer of
  // this context's (so that nothing waits for earlier draws); the indices
  // are bound to the bound vertex array.
  GLuint StreamVertices(const void* data, UINT bytes);
  void StreamIndices(const void* data, UINT bytes);
  // A small target with these formats; code is specialised for the formats
  // a draw writes, not for sizes.
  void BindRehearsalTarget(GLint colourFormat, bool depth);
  // The buffer is going: no vertex array may keep it.
  void ForgetBuffer(GLuint buffer);
  // The context is gone: forget the objects without OpenGL calls.
  void Abandon();

 private:
  struct VertexArray {
    GLuint name = 0;
    GLuint elements = 0;
  };
  struct RehearsalTarget {
    GLuint framebuffer = 0, colour = 0, depth = 0;
  };
  GLuint Stream(GLuint buffer, UINT& capacity, GLenum target, const void* data, UINT bytes);

  GLuint samplers_[kMaxTextureStages] = {};
  std::array<SamplerParams, kMaxTextureStages> samplerState_{};
  std::map<AttributeSet, VertexArray> vertexArrays_;
  VertexArray* bound_ = nullptr;
  GLuint userVertices_ = 0, userIndices_ = 0;
  UINT userVertexCapacity_ = 0, userIndexCapacity_ = 0;
  std::map<std::pair<GLint, bool>, RehearsalTarget> rehearsalTargets_;
};

}  // namespace zek::d3d8
