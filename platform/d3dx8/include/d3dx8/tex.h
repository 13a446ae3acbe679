// Textures from JPEG and TGA files held in memory.
#pragma once

#include "d3dx8/core.h"

enum D3DXIMAGE_FILEFORMAT {
  D3DXIFF_BMP = 0,
  D3DXIFF_JPG = 1,
  D3DXIFF_TGA = 2,
  D3DXIFF_PNG = 3,
  D3DXIFF_DDS = 4,
  D3DXIFF_PPM = 5,
  D3DXIFF_DIB = 6,
  D3DXIFF_FORCE_DWORD = 0x7fffffff
};

// What the file held: its size, its own pixel format, one level.
struct D3DXIMAGE_INFO {
  UINT Width;
  UINT Height;
  UINT Depth;
  UINT MipLevels;
  D3DFORMAT Format;
  D3DRESOURCETYPE ResourceType;
  D3DXIMAGE_FILEFORMAT ImageFileFormat;
};
static_assert(sizeof(D3DXIMAGE_INFO) == 28);

constexpr DWORD D3DX_FILTER_NONE = 1u << 0;
constexpr DWORD D3DX_FILTER_POINT = 2u << 0;
constexpr DWORD D3DX_FILTER_LINEAR = 3u << 0;
constexpr DWORD D3DX_FILTER_TRIANGLE = 4u << 0;
constexpr DWORD D3DX_FILTER_BOX = 5u << 0;
constexpr DWORD D3DX_FILTER_MIRROR_U = 1u << 16;
constexpr DWORD D3DX_FILTER_MIRROR_V = 2u << 16;
constexpr DWORD D3DX_FILTER_MIRROR = 7u << 16;
constexpr DWORD D3DX_FILTER_DITHER = 1u << 19;

// Width, Height: 0 or D3DX_DEFAULT take the file's size (rounded up to powers
// of two only when the device's caps demand it). MipLevels: 0 or D3DX_DEFAULT
// give the full chain down to 1x1. Format D3DFMT_UNKNOWN takes the file's own
// format, or the nearest one the device supports (R8G8B8 -> X8R8G8B8,
// A8L8 -> A8R8G8B8). The picture always fills the whole top level, so it
// covers texture coordinates 0 to 1; Filter D3DX_FILTER_NONE or POINT picks
// the nearest pixel when the sizes differ, anything else averages (box or
// linear). Lower levels are box-filtered halvings. ColorKey, when not 0,
// makes pixels of exactly that colour (0xAARRGGBB) transparent black.
// pSrcInfo (may be null) receives what the file held. Palettes are not used.
// A damaged, truncated or unknown file gives D3DXERR_INVALIDDATA and creates
// nothing.
HRESULT D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE8 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                            UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                            D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                            D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                            PALETTEENTRY* pPalette, LPDIRECT3DTEXTURE8* ppTexture);

// The same with every choice at its default, in the managed pool.
HRESULT D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE8 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                          LPDIRECT3DTEXTURE8* ppTexture);
