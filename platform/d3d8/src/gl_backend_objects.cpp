// The backend's OpenGL objects: textures, depth-stencil renderbuffers and
// buffers, created and updated outside any draw. Uploads use a texture unit
// that draws never sample, so the shadow of units 0..7 stays true.
#include <algorithm>
#include <cstring>

#include "gl_backend.h"
#include "gl_presenter.h"
#include "gl_formats.h"

namespace zek::d3d8 {
namespace {

constexpr unsigned kScratchUnit = kMaxTextureStages;

}  // namespace

BackendHandle GlBackend::CreateTexture(D3DFORMAT d3dFormat, UINT width, UINT height, UINT levels) {
  const auto calls = LockOpenGlCalls();
  const GlFormat* format = FindGlFormat(d3dFormat);
  if (!format || !context_.MakeCurrent()) return 0;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glActiveTexture(GL_TEXTURE0 + kScratchUnit);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The level count first: told of it only afterwards, llvmpipe gives the top
  // level storage of its own beside the chain's until the first draw.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
  for (UINT level = 0; level < levels; ++level) {
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(format->internalFormat),
                 static_cast<GLsizei>(std::max(1u, width >> level)), static_cast<GLsizei>(std::max(1u, height >> level)),
                 0, format->uploadFormat, format->uploadType, nullptr);
  }
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, format->swizzle);
  ZEK_GL_CHECK("texture creation");
  return texture;
}

void GlBackend::UploadTextureLevel(BackendHandle texture, UINT level, D3DFORMAT d3dFormat, UINT width, UINT height,
                                   const void* pixels) {
  const auto calls = LockOpenGlCalls();
  const GlFormat* format = FindGlFormat(d3dFormat);
  if (!format || !context_.MakeCurrent()) return;
  glActiveTexture(GL_TEXTURE0 + kScratchUnit);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(width),
                  static_cast<GLsizei>(height), format->uploadFormat, format->uploadType, pixels);
  ZEK_GL_CHECK("texture upload");
}

void GlBackend::ReadTextureLevel(BackendHandle texture, UINT level, D3DFORMAT d3dFormat, void* pixels) {
  const auto calls = LockOpenGlCalls();
  const GlFormat* format = FindGlFormat(d3dFormat);
  if (!format || !context_.MakeCurrent()) return;
  glActiveTexture(GL_TEXTURE0 + kScratchUnit);
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), format->uploadFormat, format->uploadType, pixels);
  ZEK_GL_CHECK("texture read-back");
  if (d3dFormat != D3DFMT_X8R8G8B8) return;
  // The stored alpha of a target without alpha is what draws left there.
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, static_cast<GLint>(level), GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, static_cast<GLint>(level), GL_TEXTURE_HEIGHT, &height);
  auto* bytes = static_cast<BYTE*>(pixels);
  for (std::size_t i = 3, end = std::size_t(width) * std::size_t(height) * 4; i < end; i += 4) bytes[i] = 0xFF;
}

void GlBackend::DeleteTexture(BackendHandle texture) {
  const auto calls = LockOpenGlCalls();
  if (!texture || !draws_ || !context_.MakeCurrent()) return;
  ForgetFramebuffersUsing(texture, 0);
  for (GLuint& bound : draws_->shadow.textures) {
    if (bound == texture) bound = 0;
  }
  glDeleteTextures(1, &texture);
}

BackendHandle GlBackend::CreateDepthStencil(UINT width, UINT height) {
  const auto calls = LockOpenGlCalls();
  if (!context_.MakeCurrent()) return 0;
  GLuint renderbuffer = 0;
  glGenRenderbuffers(1, &renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(width),
                        static_cast<GLsizei>(height));
  ZEK_GL_CHECK("depth-stencil creation");
  return renderbuffer;
}

void GlBackend::DeleteDepthStencil(BackendHandle renderbuffer) {
  const auto calls = LockOpenGlCalls();
  if (!renderbuffer || !draws_ || !context_.MakeCurrent()) return;
  ForgetFramebuffersUsing(0, renderbuffer);
  glDeleteRenderbuffers(1, &renderbuffer);
}

BackendHandle GlBackend::CreateBuffer(UINT bytes) {
  const auto calls = LockOpenGlCalls();
  if (!context_.MakeCurrent()) return 0;
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
  glBufferData(GL_COPY_WRITE_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
  // Zeroed in place: a block of zeros to upload would cost its size again.
  if (void* bytesInPlace = glMapBufferRange(GL_COPY_WRITE_BUFFER, 0, bytes, GL_MAP_WRITE_BIT)) {
    std::memset(bytesInPlace, 0, bytes);
    glUnmapBuffer(GL_COPY_WRITE_BUFFER);
  }
  ZEK_GL_CHECK("buffer creation");
  return buffer;
}

// Locks work on the buffer's own storage, so that no copy of it is kept in
// system memory. Draws read a buffer when they are recorded, not when they
// are rasterised, so a map waits for nothing.
BYTE* GlBackend::MapBuffer(BackendHandle buffer, UINT offset, UINT bytes, BufferAccess access) {
  const auto calls = LockOpenGlCalls();
  if (!context_.MakeCurrent()) return nullptr;
  glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
  const GLbitfield bits = access == BufferAccess::kRead      ? GL_MAP_READ_BIT
                          : access == BufferAccess::kDiscard ? GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT
                                                             : GL_MAP_READ_BIT | GL_MAP_WRITE_BIT;
  void* bytesInPlace = glMapBufferRange(GL_COPY_WRITE_BUFFER, offset, bytes, bits);
  ZEK_GL_CHECK("buffer lock");
  return static_cast<BYTE*>(bytesInPlace);
}

void GlBackend::UnmapBuffer(BackendHandle buffer) {
  const auto calls = LockOpenGlCalls();
  if (!context_.MakeCurrent()) return;
  // Other buffers may have been bound to the target since the map.
  glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
  glUnmapBuffer(GL_COPY_WRITE_BUFFER);
  ZEK_GL_CHECK("buffer unlock");
}

void GlBackend::DeleteBuffer(BackendHandle buffer) {
  const auto calls = LockOpenGlCalls();
  if (!buffer || !context_.MakeCurrent()) return;
  if (draws_) draws_->ForgetBuffer(buffer);
  glDeleteBuffers(1, &buffer);
}

}  // namespace zek::d3d8
