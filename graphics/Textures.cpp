#include "graphics/Textures.h"

#include "graphics/HeapBuffer.h"
#include "host/StartupPhases.h"

bool LoadTexture(const char* name, IDirect3DDevice8* device, CFileLoader* loader,
                 IDirect3DTexture8** texture, D3DXIMAGE_INFO* info) {
  const ScopedStartupPhase phase(StartupPhase::kPictures);
  const HeapBuffer file(loader, name ? name : "");
  if (!file.Loaded()) return false;
  const HRESULT result = D3DXCreateTextureFromFileInMemoryEx(
      device, file.Data(), file.Size(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
      D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, info, nullptr, texture);
  return SUCCEEDED(result);
}

HRESULT SetTextureTarget(IDirect3DDevice8* device, IDirect3DTexture8* texture,
                         IDirect3DSurface8* depthStencil) {
  IDirect3DSurface8* surface = nullptr;
  const HRESULT found = texture->GetSurfaceLevel(0, &surface);
  if (FAILED(found)) return found;
  surface->Release();  // the texture keeps its level alive
  return device->SetRenderTarget(surface, depthStencil);
}
