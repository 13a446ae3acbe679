/*
 * Answers the questions a Direct3D 8 program asks before it has a device, then creates the device.
 * Control enters through the two exported functions at the end, which check the SDK version and
 * build the object with or without a display; that choice is fixed for its life and decides
 * whether answers come from SDL or from constants. Adapter ordinals are SDL display indices,
 * checked on entry by the public queries so that the private helpers need not repeat it. The
 * limits are probed on first need, then kept and shared by the identifier, the capabilities and
 * device creation.
 */
#include "direct3d.h"

#include <SDL.h>
#include <win32/sdl_window.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <d3d8/null_device.h>

#include "device.h"
#include "formats.h"
#include "gl_probe.h"
#include "refusal.h"

namespace zek::d3d8 {
namespace {

// SDL falls back to its invisible off-screen driver when no display can be
// opened; that counts as a display only when it was asked for by name.
bool HasDisplay() {
  // SDL reports an error as a negative count, which this treats like having no display.
  if (SDL_GetNumVideoDisplays() < 1) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  // With SDL_VIDEODRIVER set, the off-screen driver counts as a display; the same driver reached
  // by fallback, with the variable unset, does not. Only the presence of the variable is tested,
  // not its value.
  return !invisible || SDL_getenv("SDL_VIDEODRIVER") != nullptr;
}

}  // namespace

Direct3D8Impl* Direct3D8Impl::Create() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "d3d8: no display: %s\n", SDL_GetError());
    return nullptr;
  }
  if (!HasDisplay()) {
    std::fprintf(stderr, "d3d8: no display to open\n");
    // SDL counts subsystem starts, so this undoes the successful one above. On the path that
    // returns an object, the destructor does it instead.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return new Direct3D8Impl(false);
}

Direct3D8Impl* Direct3D8Impl::CreateWithoutDisplay() { return new Direct3D8Impl(true); }

Direct3D8Impl::Direct3D8Impl(bool withoutDisplay) : withoutDisplay_(withoutDisplay) {
  // Filled in up front so that Limits has an answer without probing OpenGL, which a run without a
  // display cannot count on.
  if (withoutDisplay_) limits_ = BackendLimits{"null", "", 2048, true};
}

Direct3D8Impl::~Direct3D8Impl() {
  // Only Create starts the video subsystem, so an object made without a display must not stop it.
  if (!withoutDisplay_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

HRESULT Direct3D8Impl::QueryInterface(REFIID, void** object) {
  // No interface id is accepted, not even IUnknown's; the pointer is cleared so that a caller
  // ignoring the result finds null.
  if (object) *object = nullptr;
  return E_NOINTERFACE;
}

ULONG Direct3D8Impl::AddRef() { return ++refs_; }

ULONG Direct3D8Impl::Release() {
  if (refs_ == 0) return 0;
  // The count is copied to a local because refs_ no longer exists after the delete. It starts at
  // 1, the reference the creator holds.
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

const BackendLimits& Direct3D8Impl::Limits() {
  // A probe that comes back with probed unset is not remembered as done, so the next call tries
  // again.
  if (!limits_.probed) limits_ = ProbeGlLimits();
  return limits_;
}

UINT Direct3D8Impl::AdapterCount() const {
  // SDL's negative error value is raised to 0 before the cast. Unclamped, -1 would become
  // 4294967295 and nearly every ordinal would look valid.
  return withoutDisplay_ ? 1 : static_cast<UINT>(std::max(0, SDL_GetNumVideoDisplays()));
}

bool Direct3D8Impl::ValidAdapter(UINT adapter) const { return adapter < AdapterCount(); }

bool Direct3D8Impl::Desktop(UINT adapter, DesktopMode& mode) const {
  if (withoutDisplay_) {
    mode = {1024, 768, 60};
    return true;
  }
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(static_cast<int>(adapter), &desktop) != 0) return false;
  mode = {desktop.w, desktop.h, desktop.refresh_rate};
  return true;
}

HRESULT Direct3D8Impl::RegisterSoftwareDevice(void*) { ZEK_REFUSE("not offered by this device"); }

UINT Direct3D8Impl::GetAdapterCount() { return AdapterCount(); }

HRESULT Direct3D8Impl::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER8* identifier) {
  ZEK_REFUSE_IF(!identifier || !ValidAdapter(adapter));
  // Zeroing first gives the fields not set below a defined value. The snprintf calls cut over-long
  // names to the array size and still terminate them.
  std::memset(identifier, 0, sizeof *identifier);
  const BackendLimits& limits = Limits();
  std::snprintf(identifier->Driver, sizeof identifier->Driver, "OpenGL %s", limits.version.c_str());
  std::snprintf(identifier->Description, sizeof identifier->Description, "%s", limits.renderer.c_str());
  identifier->WHQLLevel = 0;
  return D3D_OK;
}

std::vector<D3DDISPLAYMODE> Direct3D8Impl::Modes(UINT adapter) const {
  DesktopMode desktop{};
  // A display whose desktop mode cannot be read has no modes: the count is 0 and EnumAdapterModes
  // refuses every index.
  if (!Desktop(adapter, desktop)) return {};
  return AdapterModes(desktop.width, desktop.height, desktop.refreshRate);
}

UINT Direct3D8Impl::GetAdapterModeCount(UINT adapter) {
  return ValidAdapter(adapter) ? static_cast<UINT>(Modes(adapter).size()) : 0;
}

HRESULT Direct3D8Impl::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) {
  ZEK_REFUSE_IF(!out || !ValidAdapter(adapter));
  // The list is rebuilt on each call, so an index obtained from the count holds only while the
  // desktop mode stays the same.
  const std::vector<D3DDISPLAYMODE> modes = Modes(adapter);
  ZEK_REFUSE_IF(mode >= modes.size());
  *out = modes[mode];
  return D3D_OK;
}

HRESULT Direct3D8Impl::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
  DesktopMode desktop{};
  // The order of the tests matters: Desktop runs last, once the pointer and ordinal are known to
  // be good, and fills the variable used below. SDL gives a refresh rate of 0 when it is unknown,
  // which is then reported as 60.
  ZEK_REFUSE_IF(!mode || !ValidAdapter(adapter) || !Desktop(adapter, desktop));
  *mode = {static_cast<UINT>(desktop.width), static_cast<UINT>(desktop.height),
           static_cast<UINT>(desktop.refreshRate > 0 ? desktop.refreshRate : 60), D3DFMT_X8R8G8B8};
  return D3D_OK;
}

HRESULT Direct3D8Impl::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT backBuffer,
                                       BOOL) {
  ZEK_REFUSE_IF(!ValidAdapter(adapter));
  // A bad ordinal is an invalid call, while a valid question with a negative answer gets
  // D3DERR_NOTAVAILABLE. The same split runs through the checks below.
  if (type != D3DDEVTYPE_HAL || !IsDisplayFormat(display) || !IsRenderTargetFormat(backBuffer)) {
    return D3DERR_NOTAVAILABLE;
  }
  return D3D_OK;
}

HRESULT Direct3D8Impl::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                         D3DRESOURCETYPE resource, D3DFORMAT format) {
  ZEK_REFUSE_IF(!ValidAdapter(adapter));
  if (type != D3DDEVTYPE_HAL || !IsDisplayFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
  bool ok = false;
  // Depth usage is tested first, so it wins if both usage bits are set. Depth formats are offered
  // as surfaces only; asked for as a texture, they are not available.
  if (usage & D3DUSAGE_DEPTHSTENCIL) {
    ok = IsDepthFormat(format) && (resource == D3DRTYPE_SURFACE);
  } else if (usage & D3DUSAGE_RENDERTARGET) {
    ok = IsRenderTargetFormat(format) && (resource == D3DRTYPE_SURFACE || resource == D3DRTYPE_TEXTURE);
  } else {
    ok = IsTextureFormat(format) && (resource == D3DRTYPE_SURFACE || resource == D3DRTYPE_TEXTURE);
  }
  return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D8Impl::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT, BOOL,
                                                  D3DMULTISAMPLE_TYPE samples) {
  ZEK_REFUSE_IF(!ValidAdapter(adapter));
  return type == D3DDEVTYPE_HAL && samples == D3DMULTISAMPLE_NONE ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D8Impl::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                              D3DFORMAT target, D3DFORMAT depth) {
  ZEK_REFUSE_IF(!ValidAdapter(adapter));
  // Each format is judged by itself; no pairing of target and depth is ruled out beyond that.
  const bool ok = type == D3DDEVTYPE_HAL && IsDisplayFormat(adapterFormat) && IsRenderTargetFormat(target) &&
                  IsDepthFormat(depth);
  return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

D3DCAPS8 Direct3D8Impl::Caps(UINT adapter) { return MakeCaps(adapter, Limits()); }

HRESULT Direct3D8Impl::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) {
  ZEK_REFUSE_IF(!caps || !ValidAdapter(adapter));
  if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
  *caps = Caps(adapter);
  return D3D_OK;
}

// One is added so that adapter 0 gives handle 1 and null is left to mean a bad ordinal.
HMONITOR Direct3D8Impl::GetAdapterMonitor(UINT adapter) {
  // Displays have no monitor handles here; the ordinal stands in, never dereferenced.
  return ValidAdapter(adapter) ? reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(adapter) + 1) : nullptr;
}

HRESULT Direct3D8Impl::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD flags,
                                    D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device) {
  ZEK_REFUSE_IF(!device || !params || !ValidAdapter(adapter));
  *device = nullptr;
  // The output was nulled just above, so this and later failures do not leave a stale pointer with
  // the caller.
  if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
  // The presentation parameters may name their own window; the focus window is used only when they
  // do not.
  HWND window = params->hDeviceWindow ? params->hDeviceWindow : focus;
  Limits();  // probe before the device's context becomes current
  return DeviceImpl::Create(*this, ZekWindowFromHandle(window), focus, flags, params, device);
}

}  // namespace zek::d3d8

// The caller receives the object's single reference and gives it up with Release. Null means a
// different SDK version or no display.
extern "C" IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  return zek::d3d8::Direct3D8Impl::Create();
}

extern "C" IDirect3D8* ZekDirect3DCreateWithoutDisplay(UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  return zek::d3d8::Direct3D8Impl::CreateWithoutDisplay();
}
