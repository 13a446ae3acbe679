/*
 * Turns the device's clears and draws into OpenGL calls, and manages the framebuffers, the program
 * and the rehearsal record they need. A draw makes its raster state and program key first, then
 * StateOf describes all it binds as plain values, and IssueDraw sends it. While rehearsing, that
 * description is recorded instead of drawn, and RehearsalEnded builds the recorded states in one
 * go. Both paths go through draws_->shadow, which mirrors the context: code here that calls OpenGL
 * directly has to bring the shadow, or the context, back into step.
 */
#include "gl_backend.h"

#include <algorithm>
#include <cstdio>

#include "gl_presenter.h"
#include "gl_tables.h"
#include "program_cache.h"

namespace zek::d3d8 {
namespace {


// A rehearsed draw is only its first primitive, which needs the same code.
GLsizei FirstPrimitiveVertices(const DrawCall& call) {
  // Relies on the order of D3DPRIMITIVETYPE, where the line types come right after the point list
  // and the triangle types after those. The minimum keeps a call with fewer vertices than one
  // primitive within its own data: a triangle list of 2 vertices gives 2, not 3.
  const UINT vertices = call.type == D3DPT_POINTLIST ? 1 : call.type <= D3DPT_LINESTRIP ? 2 : 3;
  return static_cast<GLsizei>(std::min(call.vertexCount, vertices));
}

UINT IndexSizeOf(const DrawInputs& inputs, const DrawCall& call) {
  return call.userIndices ? call.userIndexSize : inputs.indexSize;
}

}  // namespace

// Returns null only when no context could be created. A context that exists but cannot be made
// current still yields a backend, one whose draws_ stays null.
std::unique_ptr<Backend> CreateGlBackend(SDL_Window* window, std::string& error) {
  GlContext context;
  if (!GlContext::Create(window, context, error)) return nullptr;
  return std::make_unique<GlBackend>(std::move(context));
}

// An early return leaves draws_ null, which BindTarget, Draw and RehearsalEnded test before they
// touch the shadow. programs_ exists in either case.
GlBackend::GlBackend(GlContext context) : context_(std::move(context)), programs_(std::make_unique<ProgramCache>()) {
  if (!context_.MakeCurrent()) return;
#if defined(ZEK_GL_CHECKS)
  ReportGlDebugMessages();
#endif
  draws_ = std::make_unique<GlDrawContext>();
  draws_->shadow.Apply(RasterState{});
  ZEK_GL_CHECK("backend set-up");
}

// Deleting OpenGL names needs a current context. Without one, the caches are told to abandon
// theirs and the framebuffers are left to go with the context, which is the first member declared
// and so the last destroyed.
GlBackend::~GlBackend() {
  const bool current = context_.MakeCurrent();
  presenter_.reset();
  if (!current) {
    programs_->Abandon();
    if (draws_) draws_->Abandon();
    return;
  }
  programs_.reset();
  draws_.reset();
  for (auto& [key, framebuffer] : framebuffers_) glDeleteFramebuffers(1, &framebuffer);
}

// ---- Targets -------------------------------------------------------------

GLuint GlBackend::FramebufferFor(const SurfaceStorage& target, const SurfaceStorage* depth) {
  // Framebuffers are made on first use and kept per colour texture, level and depth renderbuffer;
  // a depthId of 0 stands for no depth.
  const GLuint depthId = depth ? depth->depthStencil : 0;
  const auto key = std::make_pair(std::make_pair(target.texture, target.level), depthId);
  auto found = framebuffers_.find(key);
  if (found != framebuffers_.end()) return found->second;
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // The bind above bypassed the shadow, so the shadow is told here; otherwise it would go on
  // naming the framebuffer bound before.
  draws_->shadow.framebuffer = framebuffer;
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, target.level);
  if (depthId) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthId);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    std::fprintf(stderr, "d3d8: render target %u with depth %u is not a complete framebuffer\n", target.texture,
                 depthId);
  }
  // An incomplete framebuffer is kept too, so its message is printed once and not at every draw.
  framebuffers_.emplace(key, framebuffer);
  return framebuffer;
}

// Must run before a texture or renderbuffer is deleted: OpenGL may hand the same name out again,
// and the map would then find a framebuffer made for the old object.
void GlBackend::ForgetFramebuffersUsing(GLuint texture, GLuint renderbuffer) {
  for (auto it = framebuffers_.begin(); it != framebuffers_.end();) {
    // A zero argument matches nothing. Without that test, a call for a texture alone, with
    // renderbuffer 0, would drop every framebuffer that has no depth.
    const bool uses = (texture && it->first.first.first == texture) || (renderbuffer && it->first.second == renderbuffer);
    if (!uses) {
      ++it;
      continue;
    }
    // Deleting the bound framebuffer unbinds it, and its name may be reused. The value ~0u matches
    // no framebuffer in the map, so the next target is bound afresh.
    if (draws_->shadow.framebuffer == it->second) draws_->shadow.framebuffer = ~0u;
    glDeleteFramebuffers(1, &it->second);
    it = framebuffers_.erase(it);
  }
}

// False means nothing was bound and the caller must not clear. draws_ is tested first because
// FramebufferFor writes to its shadow.
bool GlBackend::BindTarget(const SurfaceStorage& target, const SurfaceStorage* depth) {
  if (!draws_ || !context_.MakeCurrent() || !target.texture) return false;
  draws_->shadow.BindFramebuffer(FramebufferFor(target, depth));
  return true;
}

void GlBackend::ApplyViewport(const D3DVIEWPORT8& v) {
  // Targets are stored top-down, so Direct3D's Y counts rows from row 0.
  draws_->shadow.SetViewport(static_cast<GLint>(v.X), static_cast<GLint>(v.Y), static_cast<GLint>(v.Width),
                      static_cast<GLint>(v.Height), v.MinZ, v.MaxZ);
}

namespace {

const SurfaceStorage* DepthOf(const RenderTargets& targets) {
  return targets.depth.depthStencil ? &targets.depth : nullptr;
}

}  // namespace

// glClear ignores the viewport but obeys the scissor box and the write masks, so the masks are
// opened and the scissor confines the clear to the viewport.
void GlBackend::Clear(const DeviceState& state, const RenderTargets& targets, const ClearCall& clear) {
  if (Rehearsing()) return;
  const auto calls = LockOpenGlCalls();
  const SurfaceStorage& target = targets.colour;
  if (!BindTarget(target, DepthOf(targets))) return;
  ApplyViewport(state.viewport);
  // Clearing writes every channel whatever the write masks say.
  RasterState masks = draws_->shadow.raster;
  // The copy starts from the raster state in force, so Apply has only the masks to change; the
  // next draw applies its own raster state and so closes them again.
  masks.colorMask = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  masks.depthWrite = GL_TRUE;
  masks.stencilWriteMask = ~0u;
  draws_->shadow.Apply(masks);
  GLbitfield bits = 0;
  if (clear.flags & D3DCLEAR_TARGET) {
    GLfloat c[4];
    ColourFloats(clear.colour, c);
    // A target without alpha is cleared to an alpha of 1, whatever the colour says.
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
  draws_->shadow.SetScissor(true);
  const D3DVIEWPORT8& v = state.viewport;
  const D3DRECT* rects = clear.rects;
  if (clear.rectCount == 0 || !rects) {
    glClear(bits);
  } else {
    for (DWORD i = 0; i < clear.rectCount; ++i) {
      // Each rectangle is cut to the viewport. With X = 100 and Width = 200, one from x 50 to 150
      // becomes 100 to 150, 50 wide; one that ends at 100 or before is skipped, as glScissor
      // rejects a negative size.
      const LONG x1 = std::max<LONG>(rects[i].x1, v.X), y1 = std::max<LONG>(rects[i].y1, v.Y);
      const LONG x2 = std::min<LONG>(rects[i].x2, v.X + v.Width), y2 = std::min<LONG>(rects[i].y2, v.Y + v.Height);
      if (x1 >= x2 || y1 >= y2) continue;
      glScissor(x1, y1, x2 - x1, y2 - y1);
      glClear(bits);
    }
    // The loop moved the box directly, so the viewport's is put back; the path without rectangles
    // sets no box of its own.
    glScissor(v.X, v.Y, v.Width, v.Height);
  }
  ZEK_GL_CHECK("clear");
}

// ---- Drawing -------------------------------------------------------------

GlDrawState GlBackend::StateOf(const DeviceState& state, const RenderTargets& targets, const DrawInputs& inputs,
                                 const DrawCall& call, const ProgramKey& key, const RasterState& raster,
                                 GLuint program) const {
  // Makes no OpenGL calls. Stages without a texture and attributes without a source keep their
  // default values, so that equal draws compare equal.
  GlDrawState d;
  d.depth = DepthOf(targets) != nullptr;
  const D3DVIEWPORT8& v = state.viewport;
  d.viewport = {GLint(v.X), GLint(v.Y), GLint(v.Width), GLint(v.Height)};
  d.depthRange = {v.MinZ, v.MaxZ};
  d.raster = raster;
  d.program = program;
  for (unsigned i = 0; i < key.stageCount; ++i) {
    if (!key.stages[i].hasTexture) continue;
    d.textures[i] = inputs.textures[i].texture;
    const auto& ts = state.stageStates[i];
    // The most detailed level in use: the stage's limit or the texture's own (SetLOD).
    const DWORD topLevel = std::max(ts[D3DTSS_MAXMIPLEVEL], inputs.textures[i].lod);
    // A texture of one level samples the same with or without a mip filter;
    // without one the rasteriser need not work out a level at every pixel.
    const DWORD mip = inputs.textures[i].levels > 1 ? ts[D3DTSS_MIPFILTER] : DWORD{D3DTEXF_NONE};
    d.samplers[i] = SamplerParams{ts[D3DTSS_ADDRESSU], ts[D3DTSS_ADDRESSV], ts[D3DTSS_MAGFILTER], ts[D3DTSS_MINFILTER],
                                  mip, topLevel, ts[D3DTSS_MIPMAPLODBIAS], ts[D3DTSS_BORDERCOLOR]};
  }
  for (const VertexElement& e : call.layout->elements) {
    if (e.reg >= d.attributes.size()) continue;
    AttributeBinding& a = d.attributes[e.reg];
    if (call.userVertices) {
      // Vertices passed with the call form a single stream, number 0; elements of other streams
      // stay disabled.
      if (e.stream != 0) continue;
      a.stride = call.userStride;  // buffer 0: the program's own vertices
    } else {
      if (!inputs.streams[e.stream]) continue;
      a.buffer = inputs.streams[e.stream];
      a.stride = state.streamStrides[e.stream];
    }
    a.type = e.type;
    a.offset = e.offset;
    a.enabled = true;
  }
  d.mode = Lookup(kGlPrimitive, call.type, GL_TRIANGLES);
  if (call.indexed) {
    // Set for indexed draws only: IssueDraw takes an indexType of 0 to mean there are no indices.
    d.indexType = IndexSizeOf(inputs, call) == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    if (!call.userIndices) d.elements = inputs.indices;
  }
  return d;
}

void GlBackend::IssueDraw(const GlDrawState& d, const DrawCall& call) {
  const GLsizei count = static_cast<GLsizei>(call.vertexCount);
  if (d.indexType == 0) {
    glDrawArrays(d.mode, static_cast<GLint>(call.first), count);
    return;
  }
  const UINT indexSize = d.indexType == GL_UNSIGNED_INT ? 4 : 2;
  if (call.userIndices) {
    draws_->StreamIndices(call.userIndices, call.vertexCount * indexSize);
  } else {
    draws_->BindElements(d.elements);
  }
  // OpenGL takes the start as a byte offset into the bound element buffer: first = 6 with 2-byte
  // indices gives 12.
  const auto offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(call.first) * indexSize);
  glDrawElementsBaseVertex(d.mode, count, d.indexType, offset, call.baseVertex);
}

void GlBackend::Draw(const DeviceState& state, const RenderTargets& targets, const DrawInputs& inputs,
                     const DrawCall& call) {
  const auto calls = LockOpenGlCalls();
  if (!draws_ || !context_.MakeCurrent() || !targets.colour.texture) return;
  const SurfaceStorage* depth = DepthOf(targets);
  const RasterState raster = RasterStateFrom(state, depth != nullptr, targets.colour.alpha);
  const ProgramKey key = BuildProgramKey(state, inputs, *call.layout, call.shader);
  Program& program = programs_->Get(key, call.shader);
  // No program, no draw: the call is dropped before any target or state is bound.
  if (!program.id) return;
  GlDrawState d = StateOf(state, targets, inputs, call, key, raster, program.id);
  if (Rehearsing()) {
    // The target's format, asked with the texture bound outside the draws' units, as for uploads.
    glActiveTexture(GL_TEXTURE0 + kMaxTextureStages);
    glBindTexture(GL_TEXTURE_2D, targets.colour.texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, targets.colour.level, GL_TEXTURE_INTERNAL_FORMAT, &d.targetFormat);
    Rehearse(d, state, call);
    return;
  }
  BindTarget(targets.colour, depth);
  ApplyViewport(state.viewport);
  // A clear leaves the scissor on, and it would cut off this draw.
  draws_->shadow.SetScissor(false);
  draws_->shadow.Apply(raster);
  draws_->shadow.UseProgram(program.id);
  programs_->Update(program, state);
  draws_->BindTextures(d.textures, d.samplers);
  if (call.userVertices) {
    // StateOf left buffer 0 in these attributes. The streamed buffer has to replace it before
    // BindVertexArray, which points the attributes at their buffers.
    const GLuint own = draws_->StreamVertices(call.userVertices, call.userVertexBytes);
    for (AttributeBinding& a : d.attributes) {
      if (a.enabled) a.buffer = own;
    }
  }
  draws_->BindVertexArray(d.attributes);
  IssueDraw(d, call);
  ZEK_GL_CHECK("draw");
}

// ---- Rehearsal -----------------------------------------------------------

void GlBackend::Rehearse(const GlDrawState& draw, const DeviceState& state, const DrawCall& call) {
  // A state already on record needs no second copy of its inputs. For a new one, the caller's
  // vertices and indices are copied, since their memory need not outlive the call.
  if (rehearsal_.Touch(draw)) return;
  RehearsalInputs in{state, GLint(call.first), GLint(call.baseVertex), FirstPrimitiveVertices(call), {}, {}};
  if (call.userVertices) {
    const auto* bytes = static_cast<const std::byte*>(call.userVertices);
    in.userVertices.assign(bytes, bytes + call.userVertexBytes);
  }
  if (call.userIndices) {
    const auto* bytes = static_cast<const std::byte*>(call.userIndices);
    const std::size_t size = draw.indexType == GL_UNSIGNED_INT ? 4 : 2;
    // Copies from index 0 up to the end of the first primitive, so that call.first still counts
    // from the same place: first = 3 with 3 vertices and 2-byte indices takes 12 bytes.
    in.userIndices.assign(bytes, bytes + (std::size_t(call.first) + std::size_t(in.vertices)) * size);
  }
  rehearsal_.Add(draw, std::move(in));
  ZEK_GL_CHECK("rehearsal");
}

// Hands the whole record over, together with the draw context and the program cache; an empty
// record returns before the context is touched.
void GlBackend::RehearsalEnded() {
  const auto calls = LockOpenGlCalls();
  if (rehearsal_.Empty() || !draws_ || !context_.MakeCurrent()) return;
  BuildGlDrawStates(context_.window(), context_.handle(), *draws_, rehearsal_.Take(), *programs_);
  ZEK_GL_CHECK("after the rehearsal");
}

void GlBackend::ForgetShader(std::uint32_t shaderId) {
  const auto calls = LockOpenGlCalls();
  if (!context_.MakeCurrent()) return;
  // OpenGL puts off deleting a program that is in use, so none is left in use here. Zeroing the
  // shadow makes the next draw select its program again, even if a new one gets the old name.
  if (draws_->shadow.program) {
    glUseProgram(0);
    draws_->shadow.program = 0;
  }
  programs_->ForgetShader(shaderId);
}

}  // namespace zek::d3d8
