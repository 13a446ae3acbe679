#include "surface.h"

#include "device.h"
#include "texture.h"

namespace zek::d3d8 {

UINT SurfaceBytes(D3DFORMAT format, UINT width, UINT height) {
  const FormatInfo* info = FindFormat(format);
  return info ? info->bytesPerPixel * width * height : 0;
}

SurfaceImpl::SurfaceImpl(DeviceImpl& device, ULONG publicRefs, const D3DSURFACE_DESC& desc, GlSurface gl)
    : ResourceObject(device, publicRefs), desc_(desc), gl_(gl) {
  hasContent_ = (desc.Usage & D3DUSAGE_RENDERTARGET) != 0;
  if (const FormatInfo* format = FindFormat(desc.Format)) gl_.alpha = HasAlpha(*format);
}

SurfaceImpl::SurfaceImpl(TextureImpl& texture, const D3DSURFACE_DESC& desc, GLuint glTexture, GLint level)
    : ResourceObject(static_cast<Lifetime*>(&texture)), desc_(desc), container_(&texture) {
  gl_.texture = glTexture;
  gl_.level = level;
  gl_.width = desc.Width;
  gl_.height = desc.Height;
  gl_.alpha = HasAlpha(*FindFormat(desc.Format));
  hasContent_ = (desc.Usage & D3DUSAGE_RENDERTARGET) != 0;
}

SurfaceImpl::~SurfaceImpl() {
  if (!container_) FreeGl();
}

void SurfaceImpl::FreeGl() {
  if (gl_.texture) device().backend().DeleteTexture(gl_.texture);
  if (gl_.renderbuffer) device().backend().DeleteDepthStencil(gl_.renderbuffer);
  gl_ = GlSurface{};
}

void SurfaceImpl::Replace(UINT width, UINT height, GlSurface gl) {
  FreeGl();
  gl.alpha = gl_.alpha;
  gl_ = gl;
  desc_.Width = width;
  desc_.Height = height;
  desc_.Size = SurfaceBytes(desc_.Format, width, height);
}

HRESULT SurfaceImpl::GetContainer(REFIID, void** container) {
  if (!container) return D3DERR_INVALIDCALL;
  if (container_) {
    container_->AddRef();
    *container = static_cast<IDirect3DTexture8*>(container_);
    return D3D_OK;
  }
  IDirect3DDevice8* owner = nullptr;
  const HRESULT hr = GetDevice(&owner);
  *container = owner;
  return hr;
}

HRESULT SurfaceImpl::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = desc_;
  return D3D_OK;
}

HRESULT SurfaceImpl::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  const FormatInfo* format = FindFormat(desc_.Format);
  if (!locked || locked_ || IsDepth() || !format) return D3DERR_INVALIDCALL;
  RECT whole{0, 0, static_cast<LONG>(desc_.Width), static_cast<LONG>(desc_.Height)};
  const RECT r = rect ? *rect : whole;
  if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom || r.right > whole.right ||
      r.bottom > whole.bottom) {
    return D3DERR_INVALIDCALL;
  }
  staging_.assign(SurfaceBytes(desc_.Format, desc_.Width, desc_.Height), 0);
  if (hasContent_ && !(flags & D3DLOCK_DISCARD)) {
    device().backend().ReadTextureLevel(gl_.texture, gl_.level, *format, staging_.data());
  }
  const UINT pitch = format->bytesPerPixel * desc_.Width;
  locked->Pitch = static_cast<INT>(pitch);
  locked->pBits = staging_.data() + r.top * pitch + r.left * format->bytesPerPixel;
  locked_ = true;
  lockedReadOnly_ = (flags & D3DLOCK_READONLY) != 0;
  return D3D_OK;
}

HRESULT SurfaceImpl::UnlockRect() {
  if (!locked_) return D3DERR_INVALIDCALL;
  if (!lockedReadOnly_) {
    device().backend().UploadTextureLevel(gl_.texture, gl_.level, *FindFormat(desc_.Format), desc_.Width,
                                          desc_.Height, staging_.data());
    hasContent_ = true;
  }
  locked_ = false;
  std::vector<BYTE>().swap(staging_);  // textures are locked once or rarely: keep no copy
  return D3D_OK;
}

}  // namespace zek::d3d8
