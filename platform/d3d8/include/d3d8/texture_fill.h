// Beyond Direct3D: a whole texture level filled from texels the caller
// already holds, laid out as LockRect would give them, without the copy a
// lock keeps for as long as it is held (the picture loader's way in).
#pragma once

#include "d3d8/interfaces.h"

// D3D_OK once the level holds the texels; D3DERR_INVALIDCALL for a texture
// of another device implementation (lock it instead), a level out of range,
// a locked level or rows of another length than the level's.
extern "C" HRESULT ZekFillTextureLevel(IDirect3DTexture8* texture, UINT level, const void* texels, UINT pitch);
