// The Direct3D 8 device: the facade that checks arguments, counts
// references and records the Direct3D state; storage, drawing and
// presentation go through its Backend (OpenGL, or null for tests).
#pragma once

#include <d3d8.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "backend.h"
#include "device_state.h"
#include "vertex_layout.h"
#include "vertex_shader_object.h"

struct SDL_Window;

namespace zek::d3d8 {

// Forward declarations are enough because this header holds these types by pointer or reference
// and never looks inside them. Inline code added here must not call their members; a source file
// that does so includes surface.h, texture.h or buffers.h, as device_draw.cpp does.
class Direct3D8Impl;
class SurfaceImpl;
class TextureImpl;
class VertexBufferImpl;
class IndexBufferImpl;

// The objects the program has set: the device holds a binding on each.
struct BoundObjects {
  // Indexed by texture stage; null means nothing is set there, and Inputs() then leaves that
  // stage's entry at its default.
  std::array<TextureImpl*, kMaxTextureStages> textures{};
  // Indexed by the stream number that a vertex element names. The matching stride is not here but
  // in state_.streamStrides, so buffer and stride have to change together.
  std::array<VertexBufferImpl*, kMaxStreams> streams{};
  // Null until a program sets one. DrawIndexedPrimitive refuses to run without it, and
  // DrawIndexedPrimitiveUP clears it after drawing.
  IndexBufferImpl* indices = nullptr;
  // Must be set whenever a draw can happen: Targets() and Draw() follow this pointer without
  // testing it.
  SurfaceImpl* renderTarget = nullptr;
  // May be null, which means drawing without a depth buffer; Targets() tests for it.
  SurfaceImpl* depthStencil = nullptr;
};

// Settings live in two members: plain values in state_ and object pointers in bound_. A draw joins
// them: the public draw call fills a DrawCall, Draw() checks it and adds the vertex layout and
// shader, and the backend receives it with the results of Targets() and Inputs(). Constructor and
// destructor are private, so outside code gets a device through Create and gives it up through
// Release.
class DeviceImpl final : public IDirect3DDevice8 {
 public:
  // On `window` with the OpenGL backend; a Direct3D object for tests without
  // a display gives the null backend and needs no window.
  static HRESULT Create(Direct3D8Impl& d3d, SDL_Window* window, HWND focus, DWORD flags,
                        D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** out);

  // The device keeps ownership, so the reference must not be used after the device is gone.
  Backend& backend() { return *backend_; }
  // The texels of every texture alive on the device together may take this
  // much: dozens of times what a show needs, a small part of a machine.
  static constexpr std::uint64_t kMaxTextureBytes = std::uint64_t{1} << 30;
  // Textures give their bytes back when they go.
  void ReleaseTextureBytes(std::uint64_t bytes) { textureBytes_ -= bytes; }
  // The staging memory of surface locks, handed from one lock to the next
  // until the next Present lets it go: start-up fills dozens of textures in a
  // row, and memory already touched is several times quicker to fill than
  // fresh pages.
  std::vector<BYTE> TakeLockScratch() { return std::exchange(lockScratch_, {}); }
  // Keeps whichever block has the larger capacity and frees the other. If two locks overlap, the
  // second take finds an empty vector; when both come back, say with 64 KB and 256 KB, the 256 KB
  // block stays. The vector keeps its old size and bytes, so a taker must set the size it needs
  // and not expect zeros.
  void GiveBackLockScratch(std::vector<BYTE> bytes) {
    if (bytes.capacity() > lockScratch_.capacity()) lockScratch_ = std::move(bytes);
  }

  // IUnknown
  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // Device
  HRESULT TestCooperativeLevel() override;
  UINT GetAvailableTextureMem() override;
  HRESULT ResourceManagerDiscardBytes(DWORD bytes) override;
  HRESULT GetDirect3D(IDirect3D8** d3d) override;
  HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
  HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override;
  HRESULT SetCursorProperties(UINT, UINT, IDirect3DSurface8*) override;
  void SetCursorPosition(int x, int y, DWORD flags) override;
  BOOL ShowCursor(BOOL show) override;
  HRESULT CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS*, IDirect3DSwapChain8**) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
  HRESULT Present(const RECT*, const RECT*, HWND, const RGNDATA*) override;
  HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override;
  HRESULT GetRasterStatus(D3DRASTER_STATUS* status) override;
  void SetGammaRamp(DWORD, const D3DGAMMARAMP*) override;
  void GetGammaRamp(D3DGAMMARAMP* ramp) override;
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture8** texture) override;
  HRESULT CreateVolumeTexture(UINT, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DVolumeTexture8**) override;
  HRESULT CreateCubeTexture(UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DCubeTexture8**) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** buffer) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer8** buffer) override;
  HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE samples, BOOL lockable,
                             IDirect3DSurface8** surface) override;
  HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE samples,
                                    IDirect3DSurface8** surface) override;
  HRESULT CreateImageSurface(UINT, UINT, D3DFORMAT, IDirect3DSurface8**) override;
  HRESULT CopyRects(IDirect3DSurface8*, const RECT*, UINT, IDirect3DSurface8*, const POINT*) override;
  HRESULT UpdateTexture(IDirect3DBaseTexture8*, IDirect3DBaseTexture8*) override;
  HRESULT GetFrontBuffer(IDirect3DSurface8*) override;
  HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) override;
  HRESULT GetRenderTarget(IDirect3DSurface8** target) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** depth) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE which, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE which, D3DMATRIX* matrix) override;
  HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE which, const D3DMATRIX* matrix) override;
  HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
  HRESULT SetMaterial(const D3DMATERIAL8* material) override;
  HRESULT GetMaterial(D3DMATERIAL8* material) override;
  HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
  HRESULT GetLight(DWORD index, D3DLIGHT8* light) override;
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
  HRESULT SetClipPlane(DWORD, const float*) override;
  HRESULT GetClipPlane(DWORD, float*) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT BeginStateBlock() override;
  HRESULT EndStateBlock(DWORD*) override;
  HRESULT ApplyStateBlock(DWORD) override;
  HRESULT CaptureStateBlock(DWORD) override;
  HRESULT DeleteStateBlock(DWORD) override;
  HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE, DWORD*) override;
  HRESULT SetClipStatus(const D3DCLIPSTATUS8*) override;
  HRESULT GetClipStatus(D3DCLIPSTATUS8*) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT ValidateDevice(DWORD* passes) override;
  HRESULT GetInfo(DWORD, void*, DWORD) override;
  HRESULT SetPaletteEntries(UINT, const PALETTEENTRY*) override;
  HRESULT GetPaletteEntries(UINT, PALETTEENTRY*) override;
  HRESULT SetCurrentTexturePalette(UINT) override;
  HRESULT GetCurrentTexturePalette(UINT*) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override;
  // minIndex and vertices are not used by the definition; the range checked against the index
  // buffer comes from startIndex and count.
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT startIndex,
                               UINT count) override;
  // The data pointer is handed on to the backend in the DrawCall without a copy here. Stream 0 and
  // its stride are cleared even when Draw() refuses the call, but a null pointer or zero stride is
  // refused earlier and leaves them as they were.
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) override;
  // Clears the index buffer binding as well as stream 0. Unlike DrawIndexedPrimitive, it does not
  // take state_.baseVertexIndex into the call.
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT count,
                                 const void* indices, D3DFORMAT indexFormat, const void* data, UINT stride) override;
  HRESULT ProcessVertices(UINT, UINT, UINT, IDirect3DVertexBuffer8*, DWORD) override;
  // usage has no effect: the definition leaves it unnamed. A null function is valid and gives a
  // shader that has a declaration but no code.
  HRESULT CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle, DWORD usage) override;
  // Takes either an FVF code or a handle from CreateVertexShader; bit 0 tells them apart.
  HRESULT SetVertexShader(DWORD handle) override;
  HRESULT GetVertexShader(DWORD* handle) override;
  HRESULT DeleteVertexShader(DWORD handle) override;
  // reg and count are in registers of four floats, so data must hold count * 16 bytes.
  HRESULT SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) override;
  HRESULT GetVertexShaderConstant(DWORD reg, void* data, DWORD count) override;
  // With null data this reports the size in bytes, so a caller asks once for the size and again
  // with a buffer of that size.
  HRESULT GetVertexShaderDeclaration(DWORD handle, void* data, DWORD* size) override;
  HRESULT GetVertexShaderFunction(DWORD handle, void* data, DWORD* size) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
  HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer8** buffer, UINT* stride) override;
  // A negative base arrives as a large unsigned number; DrawIndexedPrimitive turns it back into a
  // signed one.
  HRESULT SetIndices(IDirect3DIndexBuffer8* indices, UINT baseVertex) override;
  HRESULT GetIndices(IDirect3DIndexBuffer8** indices, UINT* baseVertex) override;
  HRESULT CreatePixelShader(const DWORD*, DWORD*) override;
  // Accepts 0, so a program that switches pixel shaders off before fixed-function drawing still
  // succeeds.
  HRESULT SetPixelShader(DWORD handle) override;
  HRESULT GetPixelShader(DWORD* handle) override;
  HRESULT DeletePixelShader(DWORD) override;
  HRESULT SetPixelShaderConstant(DWORD, const void*, DWORD) override;
  HRESULT GetPixelShaderConstant(DWORD, void*, DWORD) override;
  HRESULT GetPixelShaderFunction(DWORD, void*, DWORD*) override;
  HRESULT DrawRectPatch(UINT, const float*, const D3DRECTPATCH_INFO*) override;
  HRESULT DrawTriPatch(UINT, const float*, const D3DTRIPATCH_INFO*) override;
  HRESULT DeletePatch(UINT) override;

 private:
  // Takes over the backend: the caller's unique_ptr is empty afterwards.
  DeviceImpl(Direct3D8Impl& d3d, std::unique_ptr<Backend> backend, const D3DPRESENT_PARAMETERS& params,
             const D3DDEVICE_CREATION_PARAMETERS& creation);
  ~DeviceImpl();

  bool CreateImplicitSurfaces();
  void ApplyPresentation();
  void ResetViewportToTarget();
  // The shared end of the four public draw calls. They fill in the type, the first vertex or index
  // and any user memory; this adds vertexCount, layout and shader, so callers need not set those.
  HRESULT Draw(const char* caller, DrawCall& call, UINT primitives);  // caller: the public call, for refusals
  RenderTargets Targets() const;
  DrawInputs Inputs() const;
  // Returns null when no usable layout is set, which makes Draw() refuse. The result points into
  // the device and goes stale when the shader is deleted or, for an FVF code, when another one is
  // set.
  const VertexLayout* CurrentLayout(const VertexShaderObject** shader) const;
  void ReleaseBindings();

  // Starts at 1 for the reference that the creator receives, as is usual for COM objects.
  ULONG refs_ = 1;
  // A reference, so the Direct3D object has to outlive the device.
  Direct3D8Impl& d3d_;
  std::unique_ptr<Backend> backend_;
  // Unsigned: giving back more than was counted in would wrap the total round to a huge number.
  std::uint64_t textureBytes_ = 0;
  std::vector<BYTE> lockScratch_;
  // Whoever changes a group of values that has a version counter must also raise that counter, or
  // the backend may go on drawing with the old uniforms.
  DeviceState state_;
  // Raw pointers: destroying this member releases nothing, so bindings have to be dropped
  // explicitly, as Rebind does with a null replacement.
  BoundObjects bound_;
  D3DPRESENT_PARAMETERS params_;
  D3DDEVICE_CREATION_PARAMETERS creation_;
  SurfaceImpl* backBuffer_ = nullptr;  // bound by the device, like the automatic depth
  SurfaceImpl* autoDepth_ = nullptr;
  // Owns the shaders, keyed by the public handle and not by the id: the shader with id 1 is found
  // under 3.
  std::map<DWORD, std::unique_ptr<VertexShaderObject>> shaders_;
  // Goes up by one for each shader created and does not go back on deletion, so an id that the
  // backend was told to forget is not soon given to another shader.
  std::uint32_t nextShaderId_ = 1;
  // There is one such layout, rewritten when an FVF code is set. While a shader handle is current
  // it may hold an older code's layout, which CurrentLayout() does not look at.
  VertexLayout fvfLayout_;  // the layout of state_.vertexShader when it is an FVF code
  bool inScene_ = false;
};

}  // namespace zek::d3d8
