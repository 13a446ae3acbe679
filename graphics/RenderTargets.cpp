/*
 * Creates the off-screen targets that the host shares and records the device's own back buffer,
 * depth surface and viewport in globals. The viewport is read first because the cross-fade target
 * takes its size from it. Borrowed surfaces hold no reference, while created ones are owned and go
 * through the two release functions. The first step that fails is logged and ends the set-up with
 * false.
 */
#include "graphics/RenderTargets.h"

#include "host/Errors.h"
#include "host/PublishedDevice.h"

D3DVIEWPORT8 g_screenViewport{};
IDirect3DSurface8* g_backBuffer = nullptr;
IDirect3DSurface8* g_backDepth = nullptr;
IDirect3DTexture8* g_crossFadeTarget = nullptr;
IDirect3DSurface8* g_crossFadeDepth = nullptr;
IDirect3DTexture8* g_maskTexture = nullptr;
IDirect3DSurface8* g_maskDepth = nullptr;

namespace {

// Accepts null and nulls the pointer, so a repeated release does nothing.
template <class T>
void Release(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// Reads a surface the device owns and keeps it without a reference.
template <class Getter>
bool Borrow(Getter get, IDirect3DSurface8*& surface) {
  if (FAILED(get(&surface)) || !surface) return false;
  // The getter added a reference; giving it back at once leaves the device as owner. These
  // pointers must therefore not be released again at shutdown.
  surface->Release();
  return true;
}

// Logs what could not be made, so that start-up's report names it.
bool Failed(const char* what, UINT width = 0, UINT height = 0) {
  // A width of zero selects the wording for things fetched rather than created. The result is
  // false in both cases, so callers can log and return together.
  if (width != 0) LogError("unable to create %s of %ux%u", what, width, height);
  else LogError("unable to get %s", what);
  return false;
}

}  // namespace

UINT CoveringPowerOfTwo(UINT extent) {
  // Doubling from 1 takes 800 to 1024 and leaves 1024 as it is.
  UINT size = 1;
  while (size < extent) size *= 2;
  return size;
}

bool CreateRenderTargets() {
  IDirect3DDevice8* device = PublishedDevice();
  if (!device) return Failed("the device for the render targets");
  if (FAILED(device->GetViewport(&g_screenViewport))) return Failed("the screen viewport");
  if (!Borrow([device](IDirect3DSurface8** s) { return device->GetRenderTarget(s); }, g_backBuffer))
    return Failed("the back buffer");
  // Each side is rounded separately: a 1024 by 768 screen gets a 1024 by 1024 target.
  const UINT width = CoveringPowerOfTwo(g_screenViewport.Width);
  const UINT height = CoveringPowerOfTwo(g_screenViewport.Height);
  if (FAILED(device->CreateTexture(kMaskTargetSize, kMaskTargetSize, 1, D3DUSAGE_RENDERTARGET,
                                   D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &g_maskTexture)))
    return Failed("the zoom-blur target", kMaskTargetSize, kMaskTargetSize);
  if (FAILED(device->CreateDepthStencilSurface(kMaskTargetSize, kMaskTargetSize, D3DFMT_D24S8,
                                               D3DMULTISAMPLE_NONE, &g_maskDepth)))
    return Failed("the zoom-blur depth surface", kMaskTargetSize, kMaskTargetSize);
  if (FAILED(device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                   D3DPOOL_DEFAULT, &g_crossFadeTarget)))
    return Failed("the cross-fade target", width, height);
  if (!Borrow([device](IDirect3DSurface8** s) { return device->GetDepthStencilSurface(s); },
              g_backDepth))
    return Failed("the back buffer's depth surface");
  // Has the cross-fade target's size because a depth surface may not be smaller than the render
  // target it is used with.
  if (FAILED(device->CreateDepthStencilSurface(width, height, D3DFMT_D24S8, D3DMULTISAMPLE_NONE,
                                               &g_crossFadeDepth)))
    return Failed("the cross-fade depth surface", width, height);
  return true;
}

void ReleaseMaskTarget() {
  Release(g_maskTexture);
  Release(g_maskDepth);
}

void ReleaseCrossFadeTarget() {
  Release(g_crossFadeDepth);
  Release(g_crossFadeTarget);
}
