// A texture a part draws into and samples afterwards in the same frame (a
// reflection, say), with a depth surface of its own.
#pragma once

#include <d3dx8.h>

#include "sdk/ComPtr.h"

namespace effects {

class RenderTexture {
 public:
  // False when the device cannot make the target or its depth surface.
  bool Create(IDirect3DDevice8* device, UINT width, UINT height);
  void Release();
  IDirect3DTexture8* texture() const { return texture_.get(); }
  UINT width() const { return width_; }
  UINT height() const { return height_; }

  // Draws go into the texture while a Scope lives; its end binds again the
  // target, depth surface and viewport that were bound before (the part may
  // itself be drawn into an off-screen target, e.g. for a cross-fade).
  class Scope {
   public:
    Scope(IDirect3DDevice8* device, const RenderTexture& target);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    // False when the texture could not be bound: nothing drawn goes into it.
    bool bound() const { return bound_; }

   private:
    IDirect3DDevice8* device_;
    ComPtr<IDirect3DSurface8> previousTarget_, previousDepth_;
    D3DVIEWPORT8 previousViewport_{};
    bool bound_ = false;
  };

 private:
  ComPtr<IDirect3DTexture8> texture_;
  ComPtr<IDirect3DSurface8> surface_, depth_;
  UINT width_ = 0, height_ = 0;
};

}  // namespace effects
