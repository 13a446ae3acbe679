#include "device.h"

#include <SDL.h>
#include <win32/sdl_window.h>

#include <cstdio>

#include "buffers.h"
#include "direct3d.h"
#include "formats.h"
#include "present_hook.h"
#include "surface.h"
#include "texture.h"
#include "window_manager.h"

namespace zek::d3d8 {

HRESULT GetDeviceOf(const Lifetime& object, IDirect3DDevice8** out) {
  if (!out) return D3DERR_INVALIDCALL;
  object.device().AddRef();
  *out = &object.device();
  return D3D_OK;
}

namespace {

// Fills what the program may leave to the device and checks the rest.
bool CompleteParameters(SDL_Window* window, D3DPRESENT_PARAMETERS& p) {
  if (p.Windowed && (p.BackBufferWidth == 0 || p.BackBufferHeight == 0)) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (p.BackBufferWidth == 0) p.BackBufferWidth = static_cast<UINT>(w);
    if (p.BackBufferHeight == 0) p.BackBufferHeight = static_cast<UINT>(h);
  }
  if (p.BackBufferFormat == D3DFMT_UNKNOWN && p.Windowed) p.BackBufferFormat = D3DFMT_X8R8G8B8;
  if (p.BackBufferCount == 0) p.BackBufferCount = 1;
  if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 || p.BackBufferCount > 3) return false;
  if (!IsRenderTargetFormat(p.BackBufferFormat)) return false;
  if (p.EnableAutoDepthStencil && !IsDepthFormat(p.AutoDepthStencilFormat)) return false;
  return p.MultiSampleType == D3DMULTISAMPLE_NONE;
}

GlSurface ColourStorage(GlBackend& backend, D3DFORMAT format, UINT width, UINT height) {
  GlSurface gl;
  gl.texture = backend.CreateTexture(*FindFormat(format), width, height, 1);
  gl.width = width;
  gl.height = height;
  return gl;
}

GlSurface DepthStorage(GlBackend& backend, UINT width, UINT height) {
  GlSurface gl;
  gl.renderbuffer = backend.CreateDepthStencil(width, height);
  gl.width = width;
  gl.height = height;
  return gl;
}

}  // namespace

HRESULT DeviceImpl::Create(Direct3D8Impl& d3d, SDL_Window* window, HWND focus, DWORD flags,
                           D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** out) {
  if (!params || !out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (!window) {
    std::fprintf(stderr, "d3d8: CreateDevice: the window has no SDL window\n");
    return D3DERR_INVALIDCALL;
  }
  D3DPRESENT_PARAMETERS p = *params;
  if (!CompleteParameters(window, p)) return D3DERR_INVALIDCALL;
  GlContext context;
  std::string error;
  if (!GlContext::Create(window, context, error)) {
    std::fprintf(stderr, "d3d8: %s\n", error.c_str());
    return D3DERR_NOTAVAILABLE;
  }
  auto backend = std::make_unique<GlBackend>(std::move(context));
  const D3DDEVICE_CREATION_PARAMETERS creation{D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, focus, flags};
  DeviceImpl* device = new DeviceImpl(d3d, std::move(backend), p, creation);
  if (!device->CreateImplicitSurfaces()) {
    device->Release();
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  device->ApplyPresentation();
  *params = p;
  *out = device;
  return D3D_OK;
}

DeviceImpl::DeviceImpl(Direct3D8Impl& d3d, std::unique_ptr<GlBackend> backend, const D3DPRESENT_PARAMETERS& params,
                       const D3DDEVICE_CREATION_PARAMETERS& creation)
    : d3d_(d3d), backend_(std::move(backend)), params_(params), creation_(creation) {
  d3d_.AddRef();
}

DeviceImpl::~DeviceImpl() {
  ReleaseBindings();
  if (backBuffer_) backBuffer_->Unbind();
  if (autoDepth_) autoDepth_->Unbind();
  shaders_.clear();
  backend_.reset();
  d3d_.Release();
}

void DeviceImpl::ReleaseBindings() {
  for (TextureImpl*& texture : state_.textures) Rebind<TextureImpl>(texture, nullptr);
  for (StreamSlot& slot : state_.streams) Rebind<VertexBufferImpl>(slot.buffer, nullptr);
  Rebind<IndexBufferImpl>(state_.indices, nullptr);
  Rebind<SurfaceImpl>(state_.renderTarget, nullptr);
  Rebind<SurfaceImpl>(state_.depthStencil, nullptr);
}

bool DeviceImpl::CreateImplicitSurfaces() {
  const UINT w = params_.BackBufferWidth, h = params_.BackBufferHeight;
  const D3DSURFACE_DESC colour{params_.BackBufferFormat, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                               SurfaceBytes(params_.BackBufferFormat, w, h), D3DMULTISAMPLE_NONE, w, h};
  backBuffer_ = new SurfaceImpl(*this, 0, colour, ColourStorage(*backend_, params_.BackBufferFormat, w, h));
  backBuffer_->Bind();
  if (!backBuffer_->gl().texture) return false;
  Rebind(state_.renderTarget, backBuffer_);
  if (params_.EnableAutoDepthStencil) {
    const D3DSURFACE_DESC depth{params_.AutoDepthStencilFormat, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL,
                                D3DPOOL_DEFAULT, 4 * w * h, D3DMULTISAMPLE_NONE, w, h};
    autoDepth_ = new SurfaceImpl(*this, 0, depth, DepthStorage(*backend_, w, h));
    autoDepth_->Bind();
    if (!autoDepth_->gl().renderbuffer) return false;
    Rebind(state_.depthStencil, autoDepth_);
  } else {
    state_.renderStates[D3DRS_ZENABLE] = D3DZB_FALSE;  // the default without an automatic depth buffer
  }
  ResetViewportToTarget();
  return true;
}

void DeviceImpl::ApplyPresentation() {
  SDL_Window* window = backend_->context().window();
  if (params_.Windowed) {
    SDL_SetWindowFullscreen(window, 0);
  } else {
    // Cover the display in any case: a window manager makes the window full
    // screen on request; without one (a bare X server) only the bounds do,
    // and the request would only wait for an answer.
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
      SDL_SetWindowBordered(window, SDL_FALSE);
      SDL_SetWindowPosition(window, bounds.x, bounds.y);
      SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    if (WindowManagerRuns(window)) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  // Presentation waits for vertical sync unless asked not to; IMMEDIATE is
  // honoured in a window too, so that timing runs need no full screen.
  backend_->context().SetSwapInterval(params_.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE);
}

void DeviceImpl::ResetViewportToTarget() {
  const D3DSURFACE_DESC& d = state_.renderTarget->desc();
  state_.viewport = {0, 0, d.Width, d.Height, 0.0f, 1.0f};
}

// ---- IUnknown --------------------------------------------------------------

HRESULT DeviceImpl::QueryInterface(REFIID, void** object) {
  if (object) *object = nullptr;
  return E_NOINTERFACE;
}

ULONG DeviceImpl::AddRef() { return ++refs_; }

ULONG DeviceImpl::Release() {
  if (refs_ == 0) return 0;
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

// ---- Device ----------------------------------------------------------------

HRESULT DeviceImpl::TestCooperativeLevel() { return backend_->Usable() ? D3D_OK : D3DERR_DEVICELOST; }

UINT DeviceImpl::GetAvailableTextureMem() { return 256u << 20; }

HRESULT DeviceImpl::ResourceManagerDiscardBytes(DWORD) { return D3D_OK; }

HRESULT DeviceImpl::GetDirect3D(IDirect3D8** d3d) {
  if (!d3d) return D3DERR_INVALIDCALL;
  d3d_.AddRef();
  *d3d = &d3d_;
  return D3D_OK;
}

HRESULT DeviceImpl::GetDeviceCaps(D3DCAPS8* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = d3d_.Caps(creation_.AdapterOrdinal);
  return D3D_OK;
}

HRESULT DeviceImpl::GetDisplayMode(D3DDISPLAYMODE* mode) {
  return d3d_.GetAdapterDisplayMode(creation_.AdapterOrdinal, mode);
}

HRESULT DeviceImpl::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) {
  if (!parameters) return D3DERR_INVALIDCALL;
  *parameters = creation_;
  return D3D_OK;
}

HRESULT DeviceImpl::SetCursorProperties(UINT, UINT, IDirect3DSurface8*) { return D3DERR_INVALIDCALL; }
void DeviceImpl::SetCursorPosition(int, int, DWORD) {}
BOOL DeviceImpl::ShowCursor(BOOL) { return FALSE; }  // the win32 layer's ShowCursor is the one in use
HRESULT DeviceImpl::CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS*, IDirect3DSwapChain8**) {
  return D3DERR_INVALIDCALL;
}

HRESULT DeviceImpl::Reset(D3DPRESENT_PARAMETERS* params) {
  if (!params) return D3DERR_INVALIDCALL;
  D3DPRESENT_PARAMETERS p = *params;
  if (!CompleteParameters(backend_->context().window(), p)) return D3DERR_INVALIDCALL;
  if (p.EnableAutoDepthStencil != params_.EnableAutoDepthStencil) return D3DERR_INVALIDCALL;
  ReleaseBindings();
  params_ = p;
  inScene_ = false;
  const UINT w = p.BackBufferWidth, h = p.BackBufferHeight;
  // The same surface objects get new storage, so pointers kept to them stay valid.
  backBuffer_->Replace(w, h, ColourStorage(*backend_, p.BackBufferFormat, w, h));
  if (autoDepth_) autoDepth_->Replace(w, h, DepthStorage(*backend_, w, h));
  const auto shaders = state_.vertexShader;
  const auto versions = state_.versions;
  state_ = DeviceState{};
  state_.vertexShader = IsShaderHandle(shaders) ? 0 : shaders;
  state_.versions = {versions.transforms + 1, versions.lighting + 1, versions.pixel + 1, versions.constants + 1};
  Rebind(state_.renderTarget, backBuffer_);
  if (autoDepth_) {
    Rebind(state_.depthStencil, autoDepth_);
  } else {
    state_.renderStates[D3DRS_ZENABLE] = D3DZB_FALSE;
  }
  ResetViewportToTarget();
  ApplyPresentation();
  *params = p;
  return backBuffer_->gl().texture ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

HRESULT DeviceImpl::Present(const RECT*, const RECT*, HWND, const RGNDATA*) {
  if (!backend_->Usable()) return D3DERR_DEVICELOST;
  CallPresentHook(*backend_, backBuffer_->gl());
  backend_->Present(backBuffer_->gl());
  return D3D_OK;
}

HRESULT DeviceImpl::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface8** surface) {
  if (!surface || index >= params_.BackBufferCount) return D3DERR_INVALIDCALL;
  backBuffer_->AddRef();
  *surface = backBuffer_;
  return D3D_OK;
}

HRESULT DeviceImpl::GetRasterStatus(D3DRASTER_STATUS*) { return D3DERR_INVALIDCALL; }
void DeviceImpl::SetGammaRamp(DWORD, const D3DGAMMARAMP*) {}
void DeviceImpl::GetGammaRamp(D3DGAMMARAMP* ramp) {
  if (!ramp) return;
  for (int i = 0; i < 256; ++i) ramp->red[i] = ramp->green[i] = ramp->blue[i] = static_cast<WORD>(i * 257);
}

HRESULT DeviceImpl::SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) {
  auto* colour = static_cast<SurfaceImpl*>(target);
  auto* zs = static_cast<SurfaceImpl*>(depth);
  if (colour && (colour->IsDepth() || !(colour->desc().Usage & D3DUSAGE_RENDERTARGET))) return D3DERR_INVALIDCALL;
  if (zs && !zs->IsDepth()) return D3DERR_INVALIDCALL;
  SurfaceImpl* next = colour ? colour : state_.renderTarget;  // null keeps the current target
  if (zs && (zs->desc().Width < next->desc().Width || zs->desc().Height < next->desc().Height)) {
    return D3DERR_INVALIDCALL;  // the depth buffer must cover the target
  }
  Rebind(state_.renderTarget, next);
  Rebind(state_.depthStencil, zs);
  ResetViewportToTarget();
  return D3D_OK;
}

HRESULT DeviceImpl::GetRenderTarget(IDirect3DSurface8** target) {
  if (!target) return D3DERR_INVALIDCALL;
  state_.renderTarget->AddRef();
  *target = state_.renderTarget;
  return D3D_OK;
}

HRESULT DeviceImpl::GetDepthStencilSurface(IDirect3DSurface8** depth) {
  if (!depth) return D3DERR_INVALIDCALL;
  *depth = state_.depthStencil;
  if (!state_.depthStencil) return D3DERR_NOTFOUND;
  state_.depthStencil->AddRef();
  return D3D_OK;
}

HRESULT DeviceImpl::BeginScene() {
  if (inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

HRESULT DeviceImpl::EndScene() {
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  return D3D_OK;
}

HRESULT DeviceImpl::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
  if (count > 0 && !rects) return D3DERR_INVALIDCALL;
  if (!(flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))) return D3DERR_INVALIDCALL;
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !state_.depthStencil) return D3DERR_INVALIDCALL;
  const GlSurface* depth = state_.depthStencil ? &state_.depthStencil->gl() : nullptr;
  backend_->Clear(state_, state_.renderTarget->gl(), depth, flags, color, z, stencil, rects, count);
  state_.renderTarget->MarkHasContent();
  return D3D_OK;
}

}  // namespace zek::d3d8
