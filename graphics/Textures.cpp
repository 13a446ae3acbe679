#include "graphics/Textures.h"

#include "graphics/HeapBuffer.h"
#include "host/Errors.h"
#include "host/StartupPhases.h"

namespace {

CPreparedPictures* g_preparedPictures = nullptr;

// The texture from a picture prepared ahead; false when there is none.
bool CreatePrepared(const char* name, IDirect3DDevice8* device, IDirect3DTexture8** texture, D3DXIMAGE_INFO* info) {
  if (!g_preparedPictures || !name || !device || !texture) return false;
  const std::optional<zek::PreparedTexture> prepared = g_preparedPictures->Take(name);
  D3DCAPS8 caps{};
  if (!prepared || FAILED(device->GetDeviceCaps(&caps)) || !zek::PreparedSizeFits(*prepared, caps)) return false;
  if (FAILED(zek::CreateTextureFromPrepared(device, *prepared, 0, D3DPOOL_DEFAULT, texture))) return false;
  if (info) *info = prepared->info;
  return true;
}

// A picture refused for its size or for the room left on the device: the
// reason follows the caller's message, which names the file.
void ExplainFailure(const char* name, HRESULT result) {
  std::string why = zek::LastPictureProblem();
  if (why.empty() && result == D3DERR_OUTOFVIDEOMEMORY) why = "no room left for it among the device's textures";
  if (!why.empty()) AddErrorContext(std::string(name) + ": " + why);
}

}  // namespace

void SetPreparedPictures(CPreparedPictures* pictures) { g_preparedPictures = pictures; }

// The file's size and format, a full chain, default filters, no colour key:
// the same as the direct path below on a device without size limits.
std::optional<zek::PreparedTexture> PrepareForLoadTexture(const BYTE* data, DWORD size) {
  return zek::PrepareTextureFromFileInMemory(data, size, D3DCAPS8{}, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                             D3DFMT_UNKNOWN, D3DX_DEFAULT, D3DX_DEFAULT, 0);
}

bool LoadTexture(const char* name, IDirect3DDevice8* device, CFileLoader* loader,
                 IDirect3DTexture8** texture, D3DXIMAGE_INFO* info) {
  const ScopedStartupPhase phase(StartupPhase::kPictures);
  if (CreatePrepared(name, device, texture, info)) return true;
  const HeapBuffer file(loader, name ? name : "");
  if (!file.Loaded()) return false;
  const HRESULT result = D3DXCreateTextureFromFileInMemoryEx(
      device, file.Data(), file.Size(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
      D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, info, nullptr, texture);
  if (FAILED(result)) ExplainFailure(name, result);
  return SUCCEEDED(result);
}

DWORD PictureMipFilter(IDirect3DTexture8* texture, float width, float height) {
  D3DSURFACE_DESC top{};
  if (!texture || FAILED(texture->GetLevelDesc(0, &top))) return D3DTEXF_LINEAR;
  const bool minified = static_cast<float>(top.Width) > width || static_cast<float>(top.Height) > height;
  return minified ? D3DTEXF_LINEAR : D3DTEXF_NONE;
}

HRESULT SetTextureTarget(IDirect3DDevice8* device, IDirect3DTexture8* texture,
                         IDirect3DSurface8* depthStencil) {
  IDirect3DSurface8* surface = nullptr;
  const HRESULT found = texture->GetSurfaceLevel(0, &surface);
  if (FAILED(found)) return found;
  surface->Release();  // the texture keeps its level alive
  return device->SetRenderTarget(surface, depthStencil);
}
