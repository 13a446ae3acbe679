// Textures from picture files in memory: decode, fit the picture to the top
// level, convert to the texture's format, and fill the mip chain by halving.
#include <d3d8/format_table.h>
#include <d3dx8/tex.h>

#include <algorithm>
#include <bit>

#include "image_decode.h"
#include "image_resample.h"
#include "pixel_pack.h"

namespace {

using zek::DecodedImage;

// Whether a picture has alpha comes from the format table, which must know
// every layout the decoders report.
constexpr bool FormatTableKnowsTheFileFormats() {
  for (uint32_t f : {zek::kFileR8G8B8, zek::kFileA8R8G8B8, zek::kFileX8R8G8B8, zek::kFileX1R5G5B5, zek::kFileA1R5G5B5,
                     zek::kFileL8, zek::kFileA8L8}) {
    if (zek::d3d8::FindFormatCaps(static_cast<D3DFORMAT>(f)) == nullptr) return false;
  }
  return true;
}
static_assert(FormatTableKnowsTheFileFormats());

bool IsDefault(UINT v) { return v == 0 || v == D3DX_DEFAULT; }

zek::Sampling SamplingFor(DWORD filter) {
  const DWORD kind = filter & 0xFFFF;
  return filter != D3DX_DEFAULT && (kind == D3DX_FILTER_NONE || kind == D3DX_FILTER_POINT) ? zek::Sampling::Nearest
                                                                                       : zek::Sampling::Smooth;
}

// The format to ask for first: the one asked for, or for D3DFMT_UNKNOWN the
// file's own when textures have it, else the nearest 32-bit one.
D3DFORMAT FirstChoice(D3DFORMAT asked, D3DFORMAT file) {
  const D3DFORMAT wanted = asked == D3DFMT_UNKNOWN ? file : asked;
  if (zek::FindPixelPacker(wanted)) return wanted;
  return zek::d3d8::FormatHasAlpha(file) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

UINT FullChainLevels(UINT width, UINT height) { return std::bit_width(std::max(width, height)); }

struct Size {
  UINT width, height;
};

// The top level's size: the asked size or the file's, rounded up to powers
// of two when the device needs them, and halved until the device takes it.
Size TopLevelSize(IDirect3DDevice8* device, UINT width, UINT height, const DecodedImage& image) {
  Size size{IsDefault(width) ? image.width : width, IsDefault(height) ? image.height : height};
  D3DCAPS8 caps{};
  if (FAILED(device->GetDeviceCaps(&caps))) return size;
  if (caps.TextureCaps & D3DPTEXTURECAPS_POW2) size = {std::bit_ceil(size.width), std::bit_ceil(size.height)};
  while (caps.MaxTextureWidth && size.width > caps.MaxTextureWidth) size.width = std::max(1u, size.width / 2);
  while (caps.MaxTextureHeight && size.height > caps.MaxTextureHeight) size.height = std::max(1u, size.height / 2);
  return size;
}

void ApplyColorKey(DecodedImage& image, D3DCOLOR key) {
  if (key == 0) return;
  for (uint32_t& p : image.pixels)
    if (p == key) p = 0;
}

bool FillLevel(IDirect3DTexture8* texture, UINT level, const zek::PixelPacker& packer,
               const std::vector<uint32_t>& pixels, UINT width, UINT height) {
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(level, &locked, nullptr, 0)) || !locked.pBits) return false;
  for (UINT y = 0; y < height; ++y)
    zek::PackRow(packer, &pixels[size_t{y} * width], width, static_cast<unsigned char*>(locked.pBits) + ptrdiff_t{y} * locked.Pitch);
  return SUCCEEDED(texture->UnlockRect(level));
}

// Creates the texture in the first format the device accepts.
IDirect3DTexture8* CreateTexture(IDirect3DDevice8* device, Size size, UINT levels, DWORD usage,
                                 D3DFORMAT format, D3DFORMAT fileFormat, D3DPOOL pool) {
  const D3DFORMAT fallback = zek::d3d8::FormatHasAlpha(fileFormat) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  for (D3DFORMAT f : {format, fallback}) {
    IDirect3DTexture8* texture = nullptr;
    if (SUCCEEDED(device->CreateTexture(size.width, size.height, levels, usage, f, pool, &texture)) && texture)
      return texture;
  }
  return nullptr;
}

// Fills every level from the picture; false if a level cannot be written.
bool FillChain(IDirect3DTexture8* texture, const DecodedImage& image, Size size, DWORD filter, DWORD mipFilter) {
  D3DSURFACE_DESC desc{};
  if (FAILED(texture->GetLevelDesc(0, &desc))) return false;
  const zek::PixelPacker* packer = zek::FindPixelPacker(desc.Format);
  if (!packer) return false;
  std::vector<uint32_t> level =
      zek::Resample(image.pixels.data(), image.width, image.height, size.width, size.height, SamplingFor(filter));
  const UINT levels = texture->GetLevelCount();
  for (UINT i = 0; i < levels; ++i) {
    if (!FillLevel(texture, i, *packer, level, size.width, size.height)) return false;
    if (i + 1 == levels) break;
    const Size next{std::max(1u, size.width / 2), std::max(1u, size.height / 2)};
    level = zek::Resample(level.data(), size.width, size.height, next.width, next.height, SamplingFor(mipFilter));
    size = next;
  }
  return true;
}

}  // namespace

HRESULT D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE8 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                            UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                            D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                            D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                            PALETTEENTRY* /*pPalette*/, LPDIRECT3DTEXTURE8* ppTexture) {
  if (ppTexture) *ppTexture = nullptr;
  if (!pDevice || !pSrcData || SrcDataSize == 0 || !ppTexture) return D3DERR_INVALIDCALL;
  auto image = zek::DecodeImage(pSrcData, SrcDataSize);
  if (!image) return D3DXERR_INVALIDDATA;
  ApplyColorKey(*image, ColorKey);
  const auto fileFormat = static_cast<D3DFORMAT>(image->fileFormat);

  const Size size = TopLevelSize(pDevice, Width, Height, *image);
  const UINT fullChain = FullChainLevels(size.width, size.height);
  const UINT levels = IsDefault(MipLevels) ? fullChain : std::min(MipLevels, fullChain);
  IDirect3DTexture8* texture =
      CreateTexture(pDevice, size, levels, Usage, FirstChoice(Format, fileFormat), fileFormat, Pool);
  if (!texture) return D3DERR_NOTAVAILABLE;
  if (!FillChain(texture, *image, size, Filter, MipFilter)) {
    texture->Release();
    return D3DERR_INVALIDCALL;
  }
  if (pSrcInfo) {
    *pSrcInfo = {image->width, image->height, 1, 1, fileFormat, D3DRTYPE_TEXTURE,
                 image->fileType == zek::ImageFileType::Jpeg ? D3DXIFF_JPG : D3DXIFF_TGA};
  }
  *ppTexture = texture;
  return S_OK;
}

HRESULT D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE8 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                          LPDIRECT3DTEXTURE8* ppTexture) {
  return D3DXCreateTextureFromFileInMemoryEx(pDevice, pSrcData, SrcDataSize, D3DX_DEFAULT, D3DX_DEFAULT,
                                             D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                             D3DX_DEFAULT, 0, nullptr, nullptr, ppTexture);
}
