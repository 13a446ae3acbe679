/*
 * Makes a colour target with a depth surface of the same size and redirects a device's drawing
 * into it for the lifetime of a Scope, which needs an earlier successful Create.
 */
#include "effects/common/RenderTexture.h"

namespace effects {

bool RenderTexture::Create(IDirect3DDevice8* device, UINT width, UINT height) {
  Release();
  if (FAILED(device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                   texture_.Receive())) ||
      FAILED(texture_->GetSurfaceLevel(0, surface_.Receive())) ||
      FAILED(device->CreateDepthStencilSurface(width, height, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, depth_.Receive()))) {
    // Drops whatever was made before the failure, so surface_ is null and a Scope on this target
    // stays unbound.
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void RenderTexture::Release() {
  depth_.Reset();
  surface_.Reset();
  texture_.Reset();
  width_ = height_ = 0;
}

RenderTexture::Scope::Scope(IDirect3DDevice8* device, const RenderTexture& target) : device_(device) {
  if (!target.surface_ || FAILED(device->GetViewport(&previousViewport_)) ||
      FAILED(device->GetRenderTarget(previousTarget_.Receive())))
    return;
  // A target without depth has none to give back; that is not a failure.
  if (FAILED(device->GetDepthStencilSurface(previousDepth_.Receive()))) previousDepth_.Reset();
  bound_ = SUCCEEDED(device->SetRenderTarget(target.surface_.get(), target.depth_.get()));
}

RenderTexture::Scope::~Scope() {
  if (!bound_) return;
  device_->SetRenderTarget(previousTarget_.get(), previousDepth_.get());
  // SetRenderTarget resets the viewport to the whole target, so the saved one has to be set after
  // it.
  device_->SetViewport(&previousViewport_);
}

}  // namespace effects
