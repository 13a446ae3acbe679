// libFuzzer target for textures from files in memory (JPEG and TGA) on the
// in-memory device. The first two bytes pick the requested size, format,
// level count, filter and colour key; the rest is the file. A load either
// fails and leaves no texture, or gives one texture whose levels the device
// made.
#include <d3dx8.h>

#include <cstdint>
#include <cstdlib>

#include "platform/d3dx8/tests/memory_device.h"

namespace {

constexpr UINT kSizes[] = {D3DX_DEFAULT, 0, 1, 3, 64, 300};
constexpr D3DFORMAT kFormats[] = {D3DFMT_UNKNOWN, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                  D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_L8, D3DFMT_DXT1};
constexpr DWORD kFilters[] = {D3DX_DEFAULT, D3DX_FILTER_NONE, D3DX_FILTER_POINT, D3DX_FILTER_LINEAR,
                              D3DX_FILTER_BOX | D3DX_FILTER_DITHER};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned a = data[0], b = data[1];
  data += 2;
  size -= 2;

  zek::test::MemoryDevice device;
  device.caps.MaxTextureWidth = device.caps.MaxTextureHeight = (b & 0x80) ? 256 : 4096;
  if (b & 0x40) device.caps.TextureCaps |= D3DPTEXTURECAPS_POW2;
  const UINT width = kSizes[a % 6], height = kSizes[(a / 6) % 6];
  const UINT levels = (b & 0x20) ? 1 : D3DX_DEFAULT;
  const D3DCOLOR key = (b & 0x10) ? 0xFF000000 : 0;
  IDirect3DTexture8* texture = nullptr;
  D3DXIMAGE_INFO info{};
  const HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
      &device, data, static_cast<UINT>(size), width, height, levels, 0, kFormats[b % 8], D3DPOOL_MANAGED,
      kFilters[(b / 8) % 5 == 4 ? 4 : (b / 8) % 4], D3DX_DEFAULT, key, &info, nullptr, &texture);
  if (FAILED(hr)) {
    if (texture != nullptr || device.texturesAlive != 0) std::abort();
    return 0;
  }
  if (texture == nullptr || device.texturesAlive != 1) std::abort();
  texture->Release();
  return 0;
}
