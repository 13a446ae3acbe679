/*
 * Binds what a draw needs on one OpenGL context and remembers it, so that repeated draws skip
 * redundant calls. Vertex arrays and rehearsal targets are made on first use and kept in maps by
 * their description. BindVertexArray has to come before BindElements or StreamIndices, because
 * both record the index buffer in the entry that bound_ points to. Buffers about to be deleted go
 * through ForgetBuffer, which drops the vertex arrays built on them.
 */
#include "gl_draw_context.h"

#include <algorithm>

namespace zek::d3d8 {
namespace {

constexpr GLsizei kRehearsalTargetSize = 8;

}  // namespace

GlDrawContext::GlDrawContext() {
  glGenSamplers(kMaxTextureStages, samplers_);
  glGenBuffers(1, &userVertices_);
  glGenBuffers(1, &userIndices_);
}

// Empties the maps and zeroes the names, which leaves the destructor nothing to delete.
void GlDrawContext::Abandon() {
  rehearsalTargets_.clear();
  vertexArrays_.clear();
  bound_ = nullptr;
  std::fill(std::begin(samplers_), std::end(samplers_), 0u);
  userVertices_ = userIndices_ = 0;
}

GlDrawContext::~GlDrawContext() {
  for (auto& [key, t] : rehearsalTargets_) {
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.colour);
    glDeleteRenderbuffers(1, &t.depth);
  }
  for (auto& [key, array] : vertexArrays_) glDeleteVertexArrays(1, &array.name);
  // glGenSamplers never returns the name 0, so a zero here can serve as the mark. After Abandon
  // the loops above find empty maps and make no calls.
  if (!samplers_[0]) return;  // abandoned
  glDeleteSamplers(kMaxTextureStages, samplers_);
  glDeleteBuffers(1, &userVertices_);
  glDeleteBuffers(1, &userIndices_);
}

void GlDrawContext::BindTextures(const std::array<GLuint, kMaxTextureStages>& textures,
                                 const std::array<SamplerParams, kMaxTextureStages>& samplers) {
  for (unsigned i = 0; i < kMaxTextureStages; ++i) {
    // A stage that samples nothing keeps its earlier texture and sampler bound.
    if (!textures[i]) continue;
    shadow.BindTexture(i, textures[i]);
    if (samplers[i] == samplerState_[i]) continue;
    ApplySamplerParams(samplers_[i], samplers[i]);
    samplerState_[i] = samplers[i];
    glBindSampler(i, samplers_[i]);
  }
}

void GlDrawContext::BindVertexArray(const AttributeSet& attributes) {
  // A new entry has elements 0, which matches a fresh vertex array: it has no index buffer bound.
  // The map's nodes stay in place as others are added, so bound_ remains valid until its own entry
  // is erased.
  auto [it, made] = vertexArrays_.try_emplace(attributes);
  VertexArray& array = it->second;
  if (made) {
    glGenVertexArrays(1, &array.name);
    glBindVertexArray(array.name);
    for (GLuint location = 0; location < kMaxAttributes; ++location) {
      if (!attributes[location].enabled) continue;
      glEnableVertexAttribArray(location);
      PointAttribute(location, attributes[location]);
    }
  } else if (bound_ != &array) {
    glBindVertexArray(array.name);
  }
  bound_ = &array;
  ZEK_GL_CHECK("vertex array");
}

void GlDrawContext::BindElements(GLuint buffer) {
  // The index buffer binding belongs to the vertex array, not to the context, so it is remembered
  // per array and survives switching between them.
  if (bound_->elements == buffer) return;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
  bound_->elements = buffer;
}

GLuint GlDrawContext::Stream(GLuint buffer, UINT& capacity, GLenum target, const void* data, UINT bytes) {
  glBindBuffer(target, buffer);
  // Grows at least twofold, so slowly rising sizes don't enlarge the buffer at each draw: with
  // capacity 1000, 1500 bytes give 2000 and 5000 bytes give 5000. It never shrinks.
  if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
  glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);  // orphan: no wait for earlier draws
  glBufferSubData(target, 0, bytes, data);
  return buffer;
}

GLuint GlDrawContext::StreamVertices(const void* data, UINT bytes) {
  return Stream(userVertices_, userVertexCapacity_, GL_ARRAY_BUFFER, data, bytes);
}

void GlDrawContext::StreamIndices(const void* data, UINT bytes) {
  Stream(userIndices_, userIndexCapacity_, GL_ELEMENT_ARRAY_BUFFER, data, bytes);
  // Stream has already bound the buffer to the current vertex array; recording it keeps a later
  // BindElements from trusting a stale name.
  bound_->elements = userIndices_;
}

void GlDrawContext::BindRehearsalTarget(GLint colourFormat, bool depth) {
  // The lookup inserts a zeroed entry for a new pair of formats, so framebuffer 0 means the target
  // is still to be made.
  RehearsalTarget& t = rehearsalTargets_[{colourFormat, depth}];
  if (!t.framebuffer) {
    constexpr GLsizei size = kRehearsalTargetSize;
    glGenTextures(1, &t.colour);
    glActiveTexture(GL_TEXTURE0 + kMaxTextureStages);  // outside the draws' units
    glBindTexture(GL_TEXTURE_2D, t.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, colourFormat, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    // The bind above bypassed the shadow, so its record is brought up to date by hand.
    shadow.framebuffer = t.framebuffer;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    if (depth) {
      glGenRenderbuffers(1, &t.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size, size);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
  }
  shadow.BindFramebuffer(t.framebuffer);
}

void GlDrawContext::ForgetBuffer(GLuint buffer) {
  for (auto it = vertexArrays_.begin(); it != vertexArrays_.end();) {
    const AttributeSet& set = it->first;
    const bool uses = std::any_of(set.begin(), set.end(), [&](const AttributeBinding& a) { return a.buffer == buffer; });
    if (it->second.elements == buffer) it->second.elements = 0;  // deleting unbinds it
    if (!uses) {
      ++it;
      continue;
    }
    // Must precede the erase, which would leave bound_ dangling. Deleting a bound vertex array
    // also unbinds it in OpenGL, so null matches the real state.
    if (bound_ == &it->second) bound_ = nullptr;
    glDeleteVertexArrays(1, &it->second.name);
    it = vertexArrays_.erase(it);
  }
}

}  // namespace zek::d3d8
