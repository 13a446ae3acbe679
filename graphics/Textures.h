// Textures from the data archive and textures as render targets.
#pragma once

#include <d3d8.h>
#include <d3dx8.h>
#include <d3dx8/prepared_texture.h>

#include <optional>

class CFileLoader;

// Loads the archive file `name` (e.g. "gfx\\img2.jpg") into a texture in the
// default pool, in the file's own size and format with a full mip chain; the
// whole picture covers texture coordinates 0 to 1. `info` may be null. The
// file's bytes are freed in every case; false when the file is missing or
// not a readable picture (nothing is created then).
bool LoadTexture(const char* name, IDirect3DDevice8* device, CFileLoader* loader,
                 IDirect3DTexture8** texture, D3DXIMAGE_INFO* info);

// What LoadTexture makes of a picture file's bytes, short of the device, at
// the file's own size (LoadTexture takes it for a device that keeps that
// size); nothing for a file that is not a readable picture.
std::optional<zek::PreparedTexture> PrepareForLoadTexture(const BYTE* data, DWORD size);

// Pictures made ready ahead of their LoadTexture (decoded, fitted and packed
// as LoadTexture would for the device). While one is installed, LoadTexture
// takes from it first and loads the file itself only for what it lacks.
class CPreparedPictures {
 public:
  virtual ~CPreparedPictures() = default;
  // The picture `name` (matched as the archive matches names), or nothing
  // when there is none for that name.
  virtual std::optional<zek::PreparedTexture> Take(const char* name) = 0;
};

// Installs `pictures` for LoadTexture; null for none (the default).
void SetPreparedPictures(CPreparedPictures* pictures);

// The mip filter for `texture` drawn once over width x height pixels (its
// texture coordinates spanning 0 to 1 across them): none where level 0 has no
// more texels than pixels along either axis (1:1 or magnified), since every
// pixel then samples level 0 whatever the filter and without one the
// rasteriser need not work out a level at each pixel; linear otherwise.
DWORD PictureMipFilter(IDirect3DTexture8* texture, float width, float height);

// Makes level 0 of `texture` the render target, with `depthStencil` as its
// depth surface (which resets the viewport to the whole texture).
HRESULT SetTextureTarget(IDirect3DDevice8* device, IDirect3DTexture8* texture,
                         IDirect3DSurface8* depthStencil);
