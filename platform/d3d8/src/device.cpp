/*
 * Checks and records Direct3D 8 device calls and passes the work to a backend chosen at creation,
 * OpenGL or null. Create completes the presentation parameters, makes the backend, then the back
 * buffer and an optional depth surface, both bound at once. Bound objects sit in bound_ and the
 * Direct3D state in state_, from which Clear draws its input; Reset replaces storage and state
 * while the device object stays. Bindings are released before the backend goes, because buffers
 * free their storage through it.
 */
#include "device.h"

#include <SDL.h>
#include <win32/sdl_window.h>

#include <cstdio>

#include "buffers.h"
#include "direct3d.h"
#include "formats.h"
#include "present_hook.h"
#include "refusal.h"
#include "surface.h"
#include "texture.h"

namespace zek::d3d8 {

HRESULT GetDeviceOf(const Lifetime& object, IDirect3DDevice8** out) {
  ZEK_REFUSE_IF_IN("GetDevice", !out);
  // The caller receives a counted reference and owes the device a Release.
  object.device().AddRef();
  *out = &object.device();
  return D3D_OK;
}

namespace {

// Fills what the program may leave to the device (a windowed back buffer
// takes the window's size) and checks the rest.
bool CompleteParameters(UINT windowWidth, UINT windowHeight, D3DPRESENT_PARAMETERS& p) {
  // A windowed 0x0 request in an 800x600 window becomes 800x600. A full-screen request gets no
  // such help: a size of 0 stays 0 and is refused below.
  if (p.Windowed) {
    if (p.BackBufferWidth == 0) p.BackBufferWidth = windowWidth;
    if (p.BackBufferHeight == 0) p.BackBufferHeight = windowHeight;
  }
  if (p.BackBufferFormat == D3DFMT_UNKNOWN && p.Windowed) p.BackBufferFormat = D3DFMT_X8R8G8B8;
  if (p.BackBufferCount == 0) p.BackBufferCount = 1;
  if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 || p.BackBufferCount > 3) return false;
  if (!IsRenderTargetFormat(p.BackBufferFormat)) return false;
  if (p.EnableAutoDepthStencil && !IsDepthFormat(p.AutoDepthStencilFormat)) return false;
  return p.MultiSampleType == D3DMULTISAMPLE_NONE;
}

std::unique_ptr<Backend> MakeBackend(const Direct3D8Impl& d3d, SDL_Window* window, std::string& error) {
  if (d3d.WithoutDisplay()) return CreateNullBackend();
  if (!window) {
    error = "CreateDevice: the window has no SDL window";
    return nullptr;
  }
  return CreateGlBackend(window, error);
}

}  // namespace

// Works on a copy of the parameters, so the caller's record changes only on success, when it
// receives the completed values. Once the pointers have passed the first check, a failure leaves
// *out null.
HRESULT DeviceImpl::Create(Direct3D8Impl& d3d, SDL_Window* window, HWND focus, DWORD flags,
                           D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** out) {
  ZEK_REFUSE_IF(!params || !out);
  *out = nullptr;
  ZEK_REFUSE_IF(!window && !d3d.WithoutDisplay(), "the window has no SDL window");
  int windowWidth = 0, windowHeight = 0;
  // Without a window both sizes stay 0, so a windowed back buffer must then name its own size.
  if (window) SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  D3DPRESENT_PARAMETERS p = *params;
  ZEK_REFUSE_IF(!CompleteParameters(static_cast<UINT>(windowWidth), static_cast<UINT>(windowHeight), p),
                "unsupported presentation parameters");
  std::string error;
  std::unique_ptr<Backend> backend = MakeBackend(d3d, window, error);
  if (!backend) {
    std::fprintf(stderr, "d3d8: %s\n", error.c_str());
    return D3DERR_NOTAVAILABLE;
  }
  const D3DDEVICE_CREATION_PARAMETERS creation{D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, focus, flags};
  DeviceImpl* device = new DeviceImpl(d3d, std::move(backend), p, creation);
  // The surfaces need a finished device because they are built with a reference to it and take
  // their storage from its backend. On failure the device is given up through Release, like any
  // other.
  if (!device->CreateImplicitSurfaces()) {
    device->Release();
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  device->ApplyPresentation();
  *params = p;
  *out = device;
  return D3D_OK;
}

DeviceImpl::DeviceImpl(Direct3D8Impl& d3d, std::unique_ptr<Backend> backend, const D3DPRESENT_PARAMETERS& params,
                       const D3DDEVICE_CREATION_PARAMETERS& creation)
    : d3d_(d3d), backend_(std::move(backend)), params_(params), creation_(creation) {
  // Keeps the Direct3D object alive as long as the device, which refers to it for caps and display
  // modes; the destructor gives this reference back last.
  d3d_.AddRef();
}

// The order matters: letting go of a binding can destroy a buffer, whose destructor calls the
// backend, so the backend is reset only after bindings, surfaces and shaders.
DeviceImpl::~DeviceImpl() {
  ReleaseBindings();
  // Both pointers are tested because the depth surface is missing when none was asked for or when
  // creation stopped at the back buffer.
  if (backBuffer_) backBuffer_->Unbind();
  if (autoDepth_) autoDepth_->Unbind();
  shaders_.clear();
  backend_.reset();
  d3d_.Release();
}

void DeviceImpl::ReleaseBindings() {
  // The loops take the slots by reference, so it is the entries of bound_ that are emptied and not
  // copies of them.
  for (TextureImpl*& texture : bound_.textures) Rebind<TextureImpl>(texture, nullptr);
  for (VertexBufferImpl*& buffer : bound_.streams) Rebind<VertexBufferImpl>(buffer, nullptr);
  Rebind<IndexBufferImpl>(bound_.indices, nullptr);
  Rebind<SurfaceImpl>(bound_.renderTarget, nullptr);
  Rebind<SurfaceImpl>(bound_.depthStencil, nullptr);
}

// Stops with false at the first storage handle that is 0. The surface made so far is already in
// its member by then, where the destructor finds it.
bool DeviceImpl::CreateImplicitSurfaces() {
  const UINT w = params_.BackBufferWidth, h = params_.BackBufferHeight;
  const D3DSURFACE_DESC colour{params_.BackBufferFormat, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                               SurfaceBytes(params_.BackBufferFormat, w, h), D3DMULTISAMPLE_NONE, w, h};
  backBuffer_ = new SurfaceImpl(*this, 0, colour, ColourStorage(*backend_, params_.BackBufferFormat, w, h));
  backBuffer_->Bind();
  if (!backBuffer_->storage().texture) return false;
  Rebind(bound_.renderTarget, backBuffer_);
  if (params_.EnableAutoDepthStencil) {
    const D3DSURFACE_DESC depth{params_.AutoDepthStencilFormat, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL,
                                D3DPOOL_DEFAULT, 4 * w * h, D3DMULTISAMPLE_NONE, w, h};
    autoDepth_ = new SurfaceImpl(*this, 0, depth, DepthStorage(*backend_, w, h));
    autoDepth_->Bind();
    if (!autoDepth_->storage().depthStencil) return false;
    Rebind(bound_.depthStencil, autoDepth_);
  } else {
    state_.renderStates[D3DRS_ZENABLE] = D3DZB_FALSE;  // the default without an automatic depth buffer
  }
  // Must follow the binding of the back buffer, since the size is read from the bound target.
  ResetViewportToTarget();
  return true;
}

void DeviceImpl::ApplyPresentation() {
  // Presentation waits for vertical sync unless asked not to; IMMEDIATE is
  // honoured in a window too, so that timing runs need no full screen.
  backend_->ApplyPresentation(params_.Windowed != FALSE,
                              params_.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE);
}

// Needs a bound render target. A 512x256 target gives a viewport at 0, 0 of 512x256 with depth 0
// to 1.
void DeviceImpl::ResetViewportToTarget() {
  const D3DSURFACE_DESC& d = bound_.renderTarget->desc();
  state_.viewport = {0, 0, d.Width, d.Height, 0.0f, 1.0f};
}

// ---- IUnknown --------------------------------------------------------------

HRESULT DeviceImpl::QueryInterface(REFIID, void** object) {
  if (object) *object = nullptr;
  return E_NOINTERFACE;
}

ULONG DeviceImpl::AddRef() { return ++refs_; }

ULONG DeviceImpl::Release() {
  // The count is 0 while the destructor runs; a Release arriving then must not wrap the unsigned
  // count or delete the device a second time.
  if (refs_ == 0) return 0;
  // The result is kept in a local because the member is gone after the delete.
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

// ---- Device ----------------------------------------------------------------

HRESULT DeviceImpl::TestCooperativeLevel() { return backend_->Usable() ? D3D_OK : D3DERR_DEVICELOST; }

// A fixed 268435456 bytes (256 MiB), whatever has been allocated.
UINT DeviceImpl::GetAvailableTextureMem() { return 256u << 20; }

HRESULT DeviceImpl::ResourceManagerDiscardBytes(DWORD) { return D3D_OK; }

HRESULT DeviceImpl::GetDirect3D(IDirect3D8** d3d) {
  ZEK_REFUSE_IF(!d3d);
  d3d_.AddRef();
  *d3d = &d3d_;
  return D3D_OK;
}

HRESULT DeviceImpl::GetDeviceCaps(D3DCAPS8* caps) {
  ZEK_REFUSE_IF(!caps);
  *caps = d3d_.Caps(creation_.AdapterOrdinal);
  return D3D_OK;
}

HRESULT DeviceImpl::GetDisplayMode(D3DDISPLAYMODE* mode) {
  return d3d_.GetAdapterDisplayMode(creation_.AdapterOrdinal, mode);
}

HRESULT DeviceImpl::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) {
  ZEK_REFUSE_IF(!parameters);
  *parameters = creation_;
  return D3D_OK;
}

HRESULT DeviceImpl::SetCursorProperties(UINT, UINT, IDirect3DSurface8*) { ZEK_REFUSE("not offered by this device"); }
void DeviceImpl::SetCursorPosition(int, int, DWORD) {}
BOOL DeviceImpl::ShowCursor(BOOL) { return FALSE; }  // the win32 layer's ShowCursor is the one in use
HRESULT DeviceImpl::CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS*, IDirect3DSwapChain8**) {
  ZEK_REFUSE("not offered by this device");
}

// Every refusal comes before ReleaseBindings, so a refused Reset leaves the device as it was.
// After that the bindings, the scene flag and the recorded state start afresh, and the program has
// to set its own again.
HRESULT DeviceImpl::Reset(D3DPRESENT_PARAMETERS* params) {
  ZEK_REFUSE_IF(!params);
  D3DPRESENT_PARAMETERS p = *params;
  UINT windowWidth = 0, windowHeight = 0;
  backend_->WindowSize(windowWidth, windowHeight);
  ZEK_REFUSE_IF(!CompleteParameters(windowWidth, windowHeight, p));
  // The depth surface object is made only at creation; the code below gives an existing one new
  // storage but cannot add or remove one.
  ZEK_REFUSE_IF(p.EnableAutoDepthStencil != params_.EnableAutoDepthStencil);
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
  // A shader handle falls back to 0, while any other value in this slot is carried over.
  state_.vertexShader = IsShaderHandle(shaders) ? 0 : shaders;
  // The counters go on from their old values, 7 to 8 for example, instead of starting over with
  // the new state, so a number already used does not return for different contents.
  state_.versions = {versions.transforms + 1, versions.lighting + 1, versions.pixel + 1, versions.constants + 1};
  Rebind(bound_.renderTarget, backBuffer_);
  if (autoDepth_) {
    Rebind(bound_.depthStencil, autoDepth_);
  } else {
    state_.renderStates[D3DRS_ZENABLE] = D3DZB_FALSE;
  }
  ResetViewportToTarget();
  ApplyPresentation();
  *params = p;
  return backBuffer_->storage().texture ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

// The rectangles, window override and dirty region are ignored: the whole back buffer goes to the
// device's own window. The hook runs first, while the picture is still unpresented.
HRESULT DeviceImpl::Present(const RECT*, const RECT*, HWND, const RGNDATA*) {
  if (!backend_->Usable()) return D3DERR_DEVICELOST;
  CallPresentHook(*backend_, backBuffer_->storage());
  backend_->Present(backBuffer_->storage());
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<BYTE>().swap(lockScratch_);
  return D3D_OK;
}

HRESULT DeviceImpl::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface8** surface) {
  // Each index below the count yields the same surface. With a count of 2, indices 0 and 1 return
  // one object and 2 is refused.
  ZEK_REFUSE_IF(!surface || index >= params_.BackBufferCount);
  backBuffer_->AddRef();
  *surface = backBuffer_;
  return D3D_OK;
}

HRESULT DeviceImpl::GetRasterStatus(D3DRASTER_STATUS*) { ZEK_REFUSE("not offered by this device"); }
void DeviceImpl::SetGammaRamp(DWORD, const D3DGAMMARAMP*) {}
void DeviceImpl::GetGammaRamp(D3DGAMMARAMP* ramp) {
  if (!ramp) return;
  // The identity ramp: 257 spreads 0..255 over the full 16 bits, so 128 gives 32896 and 255 gives
  // 65535.
  for (int i = 0; i < 256; ++i) ramp->red[i] = ramp->green[i] = ramp->blue[i] = static_cast<WORD>(i * 257);
}

// The two nulls differ: a null target keeps the current one, a null depth unbinds the depth
// buffer. All checks come before the first Rebind, so a refused call changes neither.
HRESULT DeviceImpl::SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) {
  auto* colour = static_cast<SurfaceImpl*>(target);
  auto* zs = static_cast<SurfaceImpl*>(depth);
  ZEK_REFUSE_IF(colour && (colour->IsDepth() || !(colour->desc().Usage & D3DUSAGE_RENDERTARGET)));
  ZEK_REFUSE_IF(zs && !zs->IsDepth());
  SurfaceImpl* next = colour ? colour : bound_.renderTarget;  // null keeps the current target
  // A 1024x768 depth buffer serves a 512x512 target, but a 256x256 one is refused.
  ZEK_REFUSE_IF(zs && (zs->desc().Width < next->desc().Width || zs->desc().Height < next->desc().Height),
                "the depth buffer must cover the target");
  Rebind(bound_.renderTarget, next);
  Rebind(bound_.depthStencil, zs);
  // Happens even when the target stays the same, so a viewport of the program's own must be set
  // after this call.
  ResetViewportToTarget();
  return D3D_OK;
}

HRESULT DeviceImpl::GetRenderTarget(IDirect3DSurface8** target) {
  ZEK_REFUSE_IF(!target);
  bound_.renderTarget->AddRef();
  *target = bound_.renderTarget;
  return D3D_OK;
}

HRESULT DeviceImpl::GetDepthStencilSurface(IDirect3DSurface8** depth) {
  ZEK_REFUSE_IF(!depth);
  *depth = bound_.depthStencil;
  // The caller's pointer has already been set to null here, and no reference is taken.
  if (!bound_.depthStencil) return D3DERR_NOTFOUND;
  bound_.depthStencil->AddRef();
  return D3D_OK;
}

// Scenes do not nest: a second BeginScene is refused until EndScene or Reset clears the flag.
HRESULT DeviceImpl::BeginScene() {
  ZEK_REFUSE_IF(inScene_);
  inScene_ = true;
  return D3D_OK;
}

HRESULT DeviceImpl::EndScene() {
  ZEK_REFUSE_IF(!inScene_);
  inScene_ = false;
  return D3D_OK;
}

HRESULT DeviceImpl::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
  ZEK_REFUSE_IF(count > 0 && !rects);
  ZEK_REFUSE_IF(!(flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)));
  // Refuses the whole call, including a colour clear asked for along with depth or stencil.
  ZEK_REFUSE_IF((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !bound_.depthStencil);
  backend_->Clear(state_, Targets(), ClearCall{flags, color, z, stencil, rects, count});
  bound_.renderTarget->MarkHasContent();
  return D3D_OK;
}

}  // namespace zek::d3d8
