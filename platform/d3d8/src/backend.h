// The one interface between the device's facade and its backends. The facade
// checks arguments, counts references and records the Direct3D state; a
// backend creates storage, draws and presents. It receives plain state:
// handles, formats, the recorded DeviceState and what is bound as handles,
// never a facade object, and it decides no Direct3D semantics. Backends: the
// OpenGL one (gl_backend.h) and the null one (null_backend.h), which records
// nothing on a GPU, so that the facade runs without a display.
#pragma once

#include <d3d8.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "device_state.h"
#include "vertex_layout.h"

struct SDL_Window;

namespace zek::d3d8 {

struct VertexShaderObject;

// A backend's name for one of its objects; 0 is none.
using BackendHandle = std::uint32_t;

// What a colour or depth surface is to the backend.
struct SurfaceStorage {
  BackendHandle texture = 0;       // colour: texture and level
  std::int32_t level = 0;
  BackendHandle depthStencil = 0;  // depth-stencil
  UINT width = 0, height = 0;
  // False for formats without alpha: the stored alpha means nothing (draws
  // write it freely), so blending reads destination alpha as 1, sampling
  // swizzles it to 1 and read-backs return it as 0xFF, as in Direct3D.
  bool alpha = true;
};

// Where a clear or a draw goes; depth.depthStencil 0 when there is none.
struct RenderTargets {
  SurfaceStorage colour;
  SurfaceStorage depth;
};

struct TextureBinding {
  BackendHandle texture = 0;
  DWORD lod = 0;  // the most detailed level the texture allows (SetLOD)
  DWORD levels = 1;
};

// The objects bound for a draw, as handles.
struct DrawInputs {
  std::array<TextureBinding, kMaxTextureStages> textures{};
  std::array<BackendHandle, kMaxStreams> streams{};
  BackendHandle indices = 0;
  UINT indexSize = 2;
};

// One draw call, after the facade has checked it.
struct DrawCall {
  D3DPRIMITIVETYPE type;
  UINT vertexCount;      // vertices (or indices) the primitive count needs
  UINT first;            // start vertex, or start index
  INT baseVertex;        // added to every index
  bool indexed;
  const VertexLayout* layout;
  const VertexShaderObject* shader;  // null: fixed-function pipeline
  // DrawPrimitiveUP / DrawIndexedPrimitiveUP: the program's own memory.
  const void* userVertices = nullptr;
  UINT userStride = 0;
  UINT userVertexBytes = 0;
  const void* userIndices = nullptr;
  UINT userIndexSize = 0;
};

struct ClearCall {
  DWORD flags;
  D3DCOLOR colour;
  float z;
  DWORD stencil;
  const D3DRECT* rects;  // within the viewport; none: the whole viewport
  DWORD rectCount;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // False once the backend can no longer draw (its context went with the display).
  virtual bool Usable() const = 0;
  // The client area of the device's window, for a back buffer left at size 0.
  virtual void WindowSize(UINT& width, UINT& height) const = 0;
  // Windowed or covering the display; waiting for vertical sync or not.
  virtual void ApplyPresentation(bool windowed, bool vsync) = 0;

  // Storage: 0 when it cannot be had. Pixels are in the format's locked layout.
  virtual BackendHandle CreateTexture(D3DFORMAT format, UINT width, UINT height, UINT levels) = 0;
  virtual void UploadTextureLevel(BackendHandle texture, UINT level, D3DFORMAT format, UINT width, UINT height,
                                  const void* pixels) = 0;
  virtual void ReadTextureLevel(BackendHandle texture, UINT level, D3DFORMAT format, void* pixels) = 0;
  virtual void DeleteTexture(BackendHandle texture) = 0;
  virtual BackendHandle CreateDepthStencil(UINT width, UINT height) = 0;
  virtual void DeleteDepthStencil(BackendHandle depthStencil) = 0;
  // Buffers start zero-filled.
  virtual BackendHandle CreateBuffer(UINT bytes) = 0;
  // The bytes [offset, offset + bytes) of the buffer itself, to read or write
  // in place until UnmapBuffer; null when they cannot be had. kDiscard: what
  // the range held may go (the caller writes it), so nothing waits for it.
  enum class BufferAccess { kRead, kReadWrite, kDiscard };
  virtual BYTE* MapBuffer(BackendHandle buffer, UINT offset, UINT bytes, BufferAccess access) = 0;
  virtual void UnmapBuffer(BackendHandle buffer) = 0;
  virtual void DeleteBuffer(BackendHandle buffer) = 0;

  virtual void Clear(const DeviceState& state, const RenderTargets& targets, const ClearCall& clear) = 0;
  virtual void Draw(const DeviceState& state, const RenderTargets& targets, const DrawInputs& inputs,
                    const DrawCall& call) = 0;
  virtual void Present(const SurfaceStorage& backBuffer) = 0;
  // The shader is being deleted: programs made from it go too.
  virtual void ForgetShader(std::uint32_t shaderId) = 0;
};

// The OpenGL backend on the window; null, with the reason, when no context can be had.
std::unique_ptr<Backend> CreateGlBackend(SDL_Window* window, std::string& error);
// The null backend: every call succeeds, storage gets handles (textures keep
// their bytes, so that locks read back what was written), nothing is drawn.
std::unique_ptr<Backend> CreateNullBackend();

}  // namespace zek::d3d8
