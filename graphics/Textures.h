// Textures from the data archive and textures as render targets.
#pragma once

#include <d3d8.h>
#include <d3dx8.h>

class CFileLoader;

// Loads the archive file `name` (e.g. "gfx\\img2.jpg") into a texture in the
// default pool, in the file's own size and format with a full mip chain; the
// whole picture covers texture coordinates 0 to 1. `info` may be null. The
// file's bytes are freed in every case; false when the file is missing or
// not a readable picture (nothing is created then).
bool LoadTexture(const char* name, IDirect3DDevice8* device, CFileLoader* loader,
                 IDirect3DTexture8** texture, D3DXIMAGE_INFO* info);

// Makes level 0 of `texture` the render target, with `depthStencil` as its
// depth surface (which resets the viewport to the whole texture).
HRESULT SetTextureTarget(IDirect3DDevice8* device, IDirect3DTexture8* texture,
                         IDirect3DSurface8* depthStencil);
