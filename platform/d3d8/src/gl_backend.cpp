#include "gl_backend.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "gl_presenter.h"
#include "gl_tables.h"
#include "program_cache.h"
#include "rehearsal.h"

namespace zek::d3d8 {
namespace {


struct AttributeFormat {
  GLint size;
  GLenum type;
  GLboolean normalized;
};

AttributeFormat FormatOf(DWORD type) {
  switch (type) {
    case D3DVSDT_FLOAT1: return {1, GL_FLOAT, GL_FALSE};
    case D3DVSDT_FLOAT2: return {2, GL_FLOAT, GL_FALSE};
    case D3DVSDT_FLOAT3: return {3, GL_FLOAT, GL_FALSE};
    case D3DVSDT_D3DCOLOR: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};  // stored B, G, R, A
    case D3DVSDT_UBYTE4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case D3DVSDT_SHORT2: return {2, GL_SHORT, GL_FALSE};
    case D3DVSDT_SHORT4: return {4, GL_SHORT, GL_FALSE};
    default: return {4, GL_FLOAT, GL_FALSE};
  }
}

GLenum MinFilter(DWORD min, DWORD mip) {
  const bool linear = min == D3DTEXF_LINEAR || min == D3DTEXF_ANISOTROPIC;
  if (mip == D3DTEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  if (mip == D3DTEXF_LINEAR) return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  return linear ? GL_LINEAR : GL_NEAREST;
}

// A rehearsed draw: only its first primitive, which builds the same code.
DrawCall FirstPrimitiveOf(const DrawCall& call) {
  DrawCall first = call;
  const UINT vertices = call.type == D3DPT_POINTLIST ? 1 : call.type <= D3DPT_LINESTRIP ? 2 : 3;
  first.vertexCount = std::min(call.vertexCount, vertices);
  return first;
}

void ColourFloats(D3DCOLOR c, GLfloat out[4]) {
  out[0] = ((c >> 16) & 0xff) / 255.0f;
  out[1] = ((c >> 8) & 0xff) / 255.0f;
  out[2] = (c & 0xff) / 255.0f;
  out[3] = ((c >> 24) & 0xff) / 255.0f;
}

}  // namespace

std::unique_ptr<Backend> CreateGlBackend(SDL_Window* window, std::string& error) {
  GlContext context;
  if (!GlContext::Create(window, context, error)) return nullptr;
  return std::make_unique<GlBackend>(std::move(context));
}

GlBackend::GlBackend(GlContext context) : context_(std::move(context)), programs_(std::make_unique<ProgramCache>()) {
  if (!context_.MakeCurrent()) return;
#if defined(ZEK_GL_CHECKS)
  ReportGlDebugMessages();
#endif
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenSamplers(kMaxTextureStages, samplers_);
  glGenBuffers(1, &userVertexBuffer_);
  glGenBuffers(1, &userIndexBuffer_);
  shadow_.Forget();
  shadow_.Apply(RasterState{});
  ZEK_GL_CHECK("backend set-up");
}

GlBackend::~GlBackend() {
  const bool current = context_.MakeCurrent();
  presenter_.reset();
  if (!current) {
    programs_->Abandon();
    return;
  }
  programs_.reset();
  for (auto& [key, framebuffer] : framebuffers_) glDeleteFramebuffers(1, &framebuffer);
  for (auto& [key, target] : rehearsalTargets_) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteTextures(1, &target.colour);
    glDeleteRenderbuffers(1, &target.depth);
  }
  glDeleteSamplers(kMaxTextureStages, samplers_);
  glDeleteBuffers(1, &userVertexBuffer_);
  glDeleteBuffers(1, &userIndexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

// ---- Targets -------------------------------------------------------------

GLuint GlBackend::FramebufferFor(const SurfaceStorage& target, const SurfaceStorage* depth) {
  const GLuint depthId = depth ? depth->depthStencil : 0;
  const auto key = std::make_pair(std::make_pair(target.texture, target.level), depthId);
  auto found = framebuffers_.find(key);
  if (found != framebuffers_.end()) return found->second;
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  shadow_.framebuffer = framebuffer;
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, target.level);
  if (depthId) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthId);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    std::fprintf(stderr, "d3d8: render target %u with depth %u is not a complete framebuffer\n", target.texture,
                 depthId);
  }
  framebuffers_.emplace(key, framebuffer);
  return framebuffer;
}

void GlBackend::ForgetFramebuffersUsing(GLuint texture, GLuint renderbuffer) {
  for (auto it = framebuffers_.begin(); it != framebuffers_.end();) {
    const bool uses = (texture && it->first.first.first == texture) || (renderbuffer && it->first.second == renderbuffer);
    if (!uses) {
      ++it;
      continue;
    }
    if (shadow_.framebuffer == it->second) shadow_.framebuffer = ~0u;
    glDeleteFramebuffers(1, &it->second);
    it = framebuffers_.erase(it);
  }
}

bool GlBackend::BindTarget(const SurfaceStorage& target, const SurfaceStorage* depth) {
  if (!context_.MakeCurrent() || !target.texture) return false;
  shadow_.BindFramebuffer(FramebufferFor(target, depth));
  return true;
}

bool GlBackend::BindRehearsalTarget(const SurfaceStorage& target, bool depth) {
  if (!context_.MakeCurrent() || !target.texture) return false;
  // The shader code is specialised for the formats it writes, not for sizes.
  // Textures are bound outside the draws' units, as for uploads.
  glActiveTexture(GL_TEXTURE0 + kMaxTextureStages);
  glBindTexture(GL_TEXTURE_2D, target.texture);
  GLint format = GL_RGBA8;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, target.level, GL_TEXTURE_INTERNAL_FORMAT, &format);
  RehearsalTarget& t = rehearsalTargets_[{format, depth}];
  if (!t.framebuffer) {
    constexpr GLsizei kSize = 8;
    glGenTextures(1, &t.colour);
    glBindTexture(GL_TEXTURE_2D, t.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, format, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    shadow_.framebuffer = t.framebuffer;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    if (depth) {
      glGenRenderbuffers(1, &t.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kSize, kSize);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
  }
  shadow_.BindFramebuffer(t.framebuffer);
  return true;
}

void GlBackend::ApplyViewport(const D3DVIEWPORT8& v) {
  // Targets are stored top-down, so Direct3D's Y counts rows from row 0.
  shadow_.SetViewport(static_cast<GLint>(v.X), static_cast<GLint>(v.Y), static_cast<GLint>(v.Width),
                      static_cast<GLint>(v.Height), v.MinZ, v.MaxZ);
}

namespace {

const SurfaceStorage* DepthOf(const RenderTargets& targets) {
  return targets.depth.depthStencil ? &targets.depth : nullptr;
}

}  // namespace

void GlBackend::Clear(const DeviceState& state, const RenderTargets& targets, const ClearCall& clear) {
  if (Rehearsing()) return;
  const auto calls = LockOpenGlCalls();
  const SurfaceStorage& target = targets.colour;
  if (!BindTarget(target, DepthOf(targets))) return;
  ApplyViewport(state.viewport);
  // Clearing writes every channel whatever the write masks say.
  RasterState masks = shadow_.raster;
  masks.colorMask = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  masks.depthWrite = GL_TRUE;
  masks.stencilWriteMask = ~0u;
  shadow_.Apply(masks);
  GLbitfield bits = 0;
  if (clear.flags & D3DCLEAR_TARGET) {
    GLfloat c[4];
    ColourFloats(clear.colour, c);
    glClearColor(c[0], c[1], c[2], target.alpha ? c[3] : 1.0f);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (clear.flags & D3DCLEAR_ZBUFFER) {
    glClearDepth(std::clamp(clear.z, 0.0f, 1.0f));
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (clear.flags & D3DCLEAR_STENCIL) {
    glClearStencil(static_cast<GLint>(clear.stencil & 0xff));
    bits |= GL_STENCIL_BUFFER_BIT;
  }
  shadow_.SetScissor(true);
  const D3DVIEWPORT8& v = state.viewport;
  const D3DRECT* rects = clear.rects;
  if (clear.rectCount == 0 || !rects) {
    glClear(bits);
  } else {
    for (DWORD i = 0; i < clear.rectCount; ++i) {
      const LONG x1 = std::max<LONG>(rects[i].x1, v.X), y1 = std::max<LONG>(rects[i].y1, v.Y);
      const LONG x2 = std::min<LONG>(rects[i].x2, v.X + v.Width), y2 = std::min<LONG>(rects[i].y2, v.Y + v.Height);
      if (x1 >= x2 || y1 >= y2) continue;
      glScissor(x1, y1, x2 - x1, y2 - y1);
      glClear(bits);
    }
    glScissor(v.X, v.Y, v.Width, v.Height);
  }
  ZEK_GL_CHECK("clear");
}

// ---- Drawing -------------------------------------------------------------

void GlBackend::BindTextures(const DeviceState& state, const DrawInputs& inputs, const ProgramKey& key) {
  for (unsigned i = 0; i < key.stageCount; ++i) {
    if (!key.stages[i].hasTexture) continue;
    shadow_.BindTexture(i, inputs.textures[i].texture);
    const auto& ts = state.stageStates[i];
    // The most detailed level in use: the stage's limit or the texture's own (SetLOD).
    const DWORD topLevel = std::max(ts[D3DTSS_MAXMIPLEVEL], inputs.textures[i].lod);
    // A texture of one level samples the same with or without a mip filter;
    // without one the rasteriser need not work out a level at every pixel.
    const DWORD mip = inputs.textures[i].levels > 1 ? ts[D3DTSS_MIPFILTER] : DWORD{D3DTEXF_NONE};
    SamplerShadow want{ts[D3DTSS_ADDRESSU], ts[D3DTSS_ADDRESSV], ts[D3DTSS_MAGFILTER], ts[D3DTSS_MINFILTER],
                       mip, topLevel, ts[D3DTSS_MIPMAPLODBIAS], ts[D3DTSS_BORDERCOLOR]};
    if (!(want == samplerState_[i])) {
      const GLuint s = samplers_[i];
      glSamplerParameteri(s, GL_TEXTURE_WRAP_S, static_cast<GLint>(Lookup(kGlAddress, want.addressU, GL_REPEAT)));
      glSamplerParameteri(s, GL_TEXTURE_WRAP_T, static_cast<GLint>(Lookup(kGlAddress, want.addressV, GL_REPEAT)));
      const bool magLinear = want.mag == D3DTEXF_LINEAR || want.mag == D3DTEXF_ANISOTROPIC;
      glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
      glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(MinFilter(want.min, want.mip)));
      glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, static_cast<GLfloat>(want.maxMipLevel));
      glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, std::bit_cast<float>(want.lodBias));
      GLfloat border[4];
      ColourFloats(want.border, border);
      glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, border);
      samplerState_[i] = want;
      glBindSampler(i, s);
    }
  }
}

GLuint GlBackend::StreamUserData(GLuint buffer, UINT& capacity, GLenum target, const void* data, UINT bytes) {
  glBindBuffer(target, buffer);
  if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
  glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);  // orphan: no wait for earlier draws
  glBufferSubData(target, 0, bytes, data);
  return buffer;
}

void GlBackend::BindVertexInput(const DeviceState& state, const DrawInputs& inputs, const DrawCall& call) {
  std::array<AttributeShadow, 16> want{};
  GLuint userBuffer = 0;
  if (call.userVertices) {
    userBuffer = StreamUserData(userVertexBuffer_, userVertexCapacity_, GL_ARRAY_BUFFER, call.userVertices,
                                call.userVertexBytes);
  }
  for (const VertexElement& e : call.layout->elements) {
    if (e.reg >= want.size()) continue;
    AttributeShadow& a = want[e.reg];
    if (call.userVertices) {
      if (e.stream != 0) continue;
      a.buffer = userBuffer;
      a.stride = call.userStride;
    } else {
      if (!inputs.streams[e.stream]) continue;
      a.buffer = inputs.streams[e.stream];
      a.stride = state.streamStrides[e.stream];
    }
    a.type = e.type;
    a.offset = e.offset;
    a.enabled = true;
  }
  for (GLuint location = 0; location < want.size(); ++location) {
    const AttributeShadow& w = want[location];
    AttributeShadow& h = attributes_[location];
    // User data goes to a freshly orphaned buffer: always point at it again.
    if (w == h && !(w.enabled && call.userVertices)) continue;
    if (w.enabled != h.enabled) w.enabled ? glEnableVertexAttribArray(location) : glDisableVertexAttribArray(location);
    if (w.enabled) {
      const AttributeFormat f = FormatOf(w.type);
      glBindBuffer(GL_ARRAY_BUFFER, w.buffer);
      glVertexAttribPointer(location, f.size, f.type, f.normalized, static_cast<GLsizei>(w.stride),
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(w.offset)));
    }
    h = w;
  }
  ZEK_GL_CHECK("vertex input");
}

void GlBackend::IssueDraw(const DrawInputs& inputs, const DrawCall& call) {
  const GLenum mode = Lookup(kGlPrimitive, call.type, GL_TRIANGLES);
  const GLsizei count = static_cast<GLsizei>(call.vertexCount);
  if (!call.indexed) {
    glDrawArrays(mode, static_cast<GLint>(call.first), count);
    return;
  }
  UINT indexSize = call.userIndexSize;
  GLuint elements = 0;
  if (call.userIndices) {
    elements = userIndexBuffer_;
  } else {
    elements = inputs.indices;
    indexSize = inputs.indexSize;
  }
  if (elements != elementBuffer_ || call.userIndices) {
    if (call.userIndices) {
      StreamUserData(userIndexBuffer_, userIndexCapacity_, GL_ELEMENT_ARRAY_BUFFER, call.userIndices,
                     call.vertexCount * indexSize);
    } else {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements);
    }
    elementBuffer_ = elements;
  }
  const GLenum type = indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
  const auto offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(call.first) * indexSize);
  glDrawElementsBaseVertex(mode, count, type, offset, call.baseVertex);
}

void GlBackend::Draw(const DeviceState& state, const RenderTargets& targets, const DrawInputs& inputs,
                     const DrawCall& call) {
  const auto calls = LockOpenGlCalls();
  const SurfaceStorage* depth = DepthOf(targets);
  const bool rehearsing = Rehearsing();
  if (!(rehearsing ? BindRehearsalTarget(targets.colour, depth != nullptr) : BindTarget(targets.colour, depth))) return;
  ApplyViewport(state.viewport);
  shadow_.SetScissor(false);
  shadow_.Apply(RasterStateFrom(state, depth != nullptr, targets.colour.alpha));
  const ProgramKey key = BuildProgramKey(state, inputs, *call.layout, call.shader);
  Program& program = programs_->Get(key, call.shader);
  if (!program.id) return;
  shadow_.UseProgram(program.id);
  programs_->Update(program, state);
  BindTextures(state, inputs, key);
  BindVertexInput(state, inputs, call);
  IssueDraw(inputs, rehearsing ? FirstPrimitiveOf(call) : call);
  ZEK_GL_CHECK("draw");
}

void GlBackend::ForgetShader(std::uint32_t shaderId) {
  const auto calls = LockOpenGlCalls();
  if (!context_.MakeCurrent()) return;
  if (shadow_.program) {
    glUseProgram(0);
    shadow_.program = 0;
  }
  programs_->ForgetShader(shaderId);
}

}  // namespace zek::d3d8
