// Textures from picture files in memory: decode, fit the picture to the top
// level, convert to the texture's format, and fill the mip chain by halving.
#include <d3d8/format_table.h>
#include <d3d8/texture_fill.h>
#include <d3dx8/prepared_texture.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "image_decode.h"
#include "image_resample.h"
#include "pixel_pack.h"

namespace {

using zek::DecodedImage;

// Whether a picture has alpha comes from the format table, which must know
// every layout the decoders report.
constexpr bool FormatTableKnowsTheFileFormats() {
  // The list is written by hand, so a layout added to the decoders is checked here only once it is
  // named in it too.
  for (uint32_t f : {zek::kFileR8G8B8, zek::kFileA8R8G8B8, zek::kFileX8R8G8B8, zek::kFileX1R5G5B5, zek::kFileA1R5G5B5,
                     zek::kFileL8, zek::kFileA8L8}) {
    if (zek::d3d8::FindFormatCaps(static_cast<D3DFORMAT>(f)) == nullptr) return false;
  }
  return true;
}
static_assert(FormatTableKnowsTheFileFormats());

// Zero and D3DX_DEFAULT mean the same for widths, heights and level counts, so none of the three
// can be asked for as 0.
bool IsDefault(UINT v) { return v == 0 || v == D3DX_DEFAULT; }

zek::Sampling SamplingFor(DWORD filter) {
  // The filter kind sits in the low 16 bits. The flags above them are dropped, so
  // D3DX_FILTER_POINT with a dither flag still samples nearest, and a filter of 0 counts as
  // smooth.
  const DWORD kind = filter & 0xFFFF;
  return filter != D3DX_DEFAULT && (kind == D3DX_FILTER_NONE || kind == D3DX_FILTER_POINT) ? zek::Sampling::Nearest
                                                                                       : zek::Sampling::Smooth;
}

// The format to ask for first: the one asked for, or for D3DFMT_UNKNOWN the
// file's own when textures have it, else the nearest 32-bit one.
D3DFORMAT FirstChoice(D3DFORMAT asked, D3DFORMAT file) {
  // An asked format without a packer is replaced rather than refused, and whether the replacement
  // has alpha follows the file, not the format asked for.
  const D3DFORMAT wanted = asked == D3DFMT_UNKNOWN ? file : asked;
  if (zek::FindPixelPacker(wanted)) return wanted;
  return zek::d3d8::FormatHasAlpha(file) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

// The bit width of the longer side counts its halvings down to 1: 256x64 gives 9 levels, and
// 100x30 gives 7 (100, 50, 25, 12, 6, 3, 1).
UINT FullChainLevels(UINT width, UINT height) { return std::bit_width(std::max(width, height)); }

struct Size {
  UINT width, height;
};

// The top level's size: the asked size or the file's, rounded up to powers
// of two when the device needs them, and halved until the device takes it.
Size TopLevelSize(const D3DCAPS8& caps, UINT width, UINT height, Size file) {
  // Each side falls back on its own, so giving only a width keeps the file's height and may change
  // the proportions.
  Size size{IsDefault(width) ? file.width : width, IsDefault(height) ? file.height : height};
  // Rounding comes before the limits, and halving a power of two leaves a power of two. With a
  // limit of 256 on both sides, 300x200 becomes 512x256 and then 256x256. A limit of 0 means no
  // limit.
  if (caps.TextureCaps & D3DPTEXTURECAPS_POW2) size = {std::bit_ceil(size.width), std::bit_ceil(size.height)};
  while (caps.MaxTextureWidth && size.width > caps.MaxTextureWidth) size.width = std::max(1u, size.width / 2);
  while (caps.MaxTextureHeight && size.height > caps.MaxTextureHeight) size.height = std::max(1u, size.height / 2);
  return size;
}

void ApplyColorKey(DecodedImage& image, D3DCOLOR key) {
  // A key of 0 turns keying off. Otherwise all 32 bits must match, alpha included: for an opaque
  // picture 0xFFFF00FF finds magenta, while 0x00FF00FF finds nothing.
  if (key == 0) return;
  for (uint32_t& p : image.pixels)
    if (p == key) p = 0;
}

std::vector<unsigned char> PackLevel(const zek::PixelPacker& packer, const std::vector<uint32_t>& pixels,
                                     Size size) {
  // Rows are packed with no padding between them; FillLevel's row size depends on that.
  std::vector<unsigned char> packed(size_t{size.width} * size.height * zek::TexelBytes(packer));
  zek::PackRow(packer, pixels.data(), size.width * size.height, packed.data());
  return packed;
}

// Every level from the picture, the top one fitted to `size`.
std::vector<std::vector<unsigned char>> PackChain(const DecodedImage& image, const zek::PixelPacker& packer, Size size,
                                                  UINT levels, DWORD filter, DWORD mipFilter) {
  std::vector<std::vector<unsigned char>> chain;
  // The working level stays in 32-bit ARGB and each smaller one is made from it, not from packed
  // texels, so the loss of a 16-bit format does not build up down the chain.
  std::vector<uint32_t> level =
      zek::Resample(image.pixels.data(), image.width, image.height, size.width, size.height, SamplingFor(filter));
  for (UINT i = 0; i < levels; ++i) {
    chain.push_back(PackLevel(packer, level, size));
    if (i + 1 == levels) break;
    // A side that has reached 1 stays there while the other goes on halving: 8x2, 4x1, 2x1, 1x1.
    const Size next{std::max(1u, size.width / 2), std::max(1u, size.height / 2)};
    level = zek::Resample(level.data(), size.width, size.height, next.width, next.height, SamplingFor(mipFilter));
    size = next;
  }
  return chain;
}

bool FillLevel(IDirect3DTexture8* texture, UINT level, const std::vector<unsigned char>& packed, UINT rowBytes,
               UINT rows) {
  // The device's own textures take the packed level as it is, with no
  // staging copy of it for a lock; other implementations are locked.
  if (SUCCEEDED(ZekFillTextureLevel(texture, level, packed.data(), rowBytes))) return true;
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(level, &locked, nullptr, 0)) || !locked.pBits) return false;
  auto* out = static_cast<unsigned char*>(locked.pBits);
  // Copied row by row because the locked pitch may be wider than the packed row. Pitch is signed,
  // hence the signed offset.
  for (UINT y = 0; y < rows; ++y) std::memcpy(out + ptrdiff_t{y} * locked.Pitch, &packed[size_t{y} * rowBytes], rowBytes);
  return SUCCEEDED(texture->UnlockRect(level));
}

}  // namespace

namespace zek {

// Needs only the device's caps, not the device, and gives nothing when the data is empty, does not
// decode or has no packer.
std::optional<PreparedTexture> PrepareTextureFromFileInMemory(const void* data, std::size_t size,
                                                              const D3DCAPS8& caps, UINT width, UINT height,
                                                              UINT mipLevels, D3DFORMAT format, DWORD filter,
                                                              DWORD mipFilter, D3DCOLOR colorKey) {
  if (!data || size == 0) return std::nullopt;
  auto image = DecodeImage(data, size);
  if (!image) return std::nullopt;
  // Keying must come before any resizing, since smooth filtering blends the key colour with its
  // neighbours and exact matches would be lost.
  ApplyColorKey(*image, colorKey);
  const auto fileFormat = static_cast<D3DFORMAT>(image->fileFormat);
  const PixelPacker* packer = FindPixelPacker(FirstChoice(format, fileFormat));
  if (!packer) return std::nullopt;

  PreparedTexture prepared;
  const Size top = TopLevelSize(caps, width, height, Size{image->width, image->height});
  const UINT fullChain = FullChainLevels(top.width, top.height);
  // A request beyond the full chain is cut to it: 10 levels for a 64x64 top become 7.
  const UINT levels = IsDefault(mipLevels) ? fullChain : std::min(mipLevels, fullChain);
  prepared.format = packer->format;
  prepared.width = top.width;
  prepared.height = top.height;
  prepared.levels = PackChain(*image, *packer, top, levels, filter, mipFilter);
  // This describes the picture in the file, with its own size and format, not the texture made
  // from it.
  prepared.info = {image->width, image->height, 1, 1, fileFormat, D3DRTYPE_TEXTURE,
                   image->fileType == ImageFileType::Jpeg ? D3DXIFF_JPG : D3DXIFF_TGA};
  return prepared;
}

// Works out the top size afresh from the file's size with default width and height, so a texture
// prepared at a different explicit size does not match.
bool PreparedSizeFits(const PreparedTexture& prepared, const D3DCAPS8& caps) {
  const Size top = TopLevelSize(caps, D3DX_DEFAULT, D3DX_DEFAULT, Size{prepared.info.Width, prepared.info.Height});
  return top.width == prepared.width && top.height == prepared.height;
}

HRESULT CreateTextureFromPrepared(IDirect3DDevice8* device, const PreparedTexture& prepared, DWORD usage,
                                  D3DPOOL pool, IDirect3DTexture8** texture) {
  if (texture) *texture = nullptr;
  const PixelPacker* packer = FindPixelPacker(prepared.format);
  if (!device || !texture || !packer || prepared.levels.empty()) return D3DERR_INVALIDCALL;
  IDirect3DTexture8* created = nullptr;
  const auto levels = static_cast<UINT>(prepared.levels.size());
  const HRESULT hr =
      device->CreateTexture(prepared.width, prepared.height, levels, usage, prepared.format, pool, &created);
  // Any creation failure gets this one code, which the caller below takes as the cue to try
  // another format; the other failures here return D3DERR_INVALIDCALL and are not retried.
  if (FAILED(hr) || !created) return D3DERR_NOTAVAILABLE;
  Size size{prepared.width, prepared.height};
  // Bounded by both counts, as the device may make fewer levels than were asked for.
  for (UINT i = 0; i < levels && i < created->GetLevelCount(); ++i) {
    if (!FillLevel(created, i, prepared.levels[i], size.width * zek::TexelBytes(*packer), size.height)) {
      // The caller gets a texture only when every level was filled, so a partly filled one is
      // released here.
      created->Release();
      return D3DERR_INVALIDCALL;
    }
    // Must halve just as PackChain does, or the row sizes would no longer match the packed data.
    size = {std::max(1u, size.width / 2), std::max(1u, size.height / 2)};
  }
  *texture = created;
  return S_OK;
}

}  // namespace zek

HRESULT D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE8 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                            UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                            D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                            D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                            PALETTEENTRY* /*pPalette*/, LPDIRECT3DTEXTURE8* ppTexture) {
  if (ppTexture) *ppTexture = nullptr;
  if (!pDevice || !pSrcData || SrcDataSize == 0 || !ppTexture) return D3DERR_INVALIDCALL;
  D3DCAPS8 caps{};  // without caps the file's own size stands
  // Clears whatever a failed call may have written; zeroed caps mean no power-of-two rounding and
  // no size limit.
  if (FAILED(pDevice->GetDeviceCaps(&caps))) caps = D3DCAPS8{};
  const auto prepare = [&](D3DFORMAT format) {
    return zek::PrepareTextureFromFileInMemory(pSrcData, SrcDataSize, caps, Width, Height, MipLevels, format, Filter,
                                               MipFilter, ColorKey);
  };
  auto prepared = prepare(Format);
  if (!prepared) return D3DXERR_INVALIDDATA;
  HRESULT hr = zek::CreateTextureFromPrepared(pDevice, *prepared, Usage, Pool, ppTexture);
  // A device that will not make the format gets the nearest 32-bit one.
  const D3DFORMAT fallback = zek::d3d8::FormatHasAlpha(prepared->info.Format) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  if (hr == D3DERR_NOTAVAILABLE && prepared->format != fallback) {
    // Decodes and rescales from the file again, because the first result holds only texels already
    // packed in the refused format.
    prepared = prepare(fallback);
    hr = prepared ? zek::CreateTextureFromPrepared(pDevice, *prepared, Usage, Pool, ppTexture) : D3DXERR_INVALIDDATA;
  }
  if (FAILED(hr)) return hr;
  // Written only on success; after a failure the caller's structure is left as it was.
  if (pSrcInfo) *pSrcInfo = prepared->info;
  return S_OK;
}

// Uses the file's size and format where possible, a full mip chain, smooth filtering, the managed
// pool and no colour key.
HRESULT D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE8 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                          LPDIRECT3DTEXTURE8* ppTexture) {
  return D3DXCreateTextureFromFileInMemoryEx(pDevice, pSrcData, SrcDataSize, D3DX_DEFAULT, D3DX_DEFAULT,
                                             D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                             D3DX_DEFAULT, 0, nullptr, nullptr, ppTexture);
}
