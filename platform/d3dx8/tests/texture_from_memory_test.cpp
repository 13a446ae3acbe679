/*
 * Loads small pictures, built in memory, into textures of a MemoryDevice and reads the resulting
 * bytes back. Load wraps the long D3DX call with defaults, so a test names just the arguments it
 * is about, and Texel32 reads one 32-bit texel. The device's caps and format set decide the size
 * and format a picture ends up with, and tests change them before loading. Textures must be
 * released by the test; the device's live count and the texture's lock count show anything left
 * open.
 */
#include <d3dx8.h>
#include <d3dx8/prepared_texture.h>

#include <gtest/gtest.h>

#include <cstring>

#include "image_test_files.h"
#include "memory_device.h"

namespace {

using zek::test::Bytes;
using zek::test::MakeJpeg;
using zek::test::MakeTga;
using zek::test::MemoryDevice;
using zek::test::MemoryTexture;

// 2x2, 32-bit with alpha, top-left origin: A B / C D.
const uint32_t kPicture[4] = {0x80102030, 0xFF405060, 0x00708090, 0xC0A0B0C1};
Bytes Tga32() {
  Bytes pixels;
  // Writes the lowest byte first, so a pixel goes out as blue, green, red, alpha: 0x80102030
  // becomes 30 20 10 80.
  for (uint32_t p : kPicture)
    for (int i = 0; i < 4; ++i) pixels.push_back(uint8_t(p >> (8 * i)));
  return MakeTga(2, 32, 0x28, 2, 2, pixels);
}

// A key of 0 turns colour keying off. The default format and size let the file and the device
// decide.
HRESULT Load(MemoryDevice& device, const Bytes& file, IDirect3DTexture8** texture, D3DXIMAGE_INFO* info = nullptr,
             UINT width = D3DX_DEFAULT, UINT height = D3DX_DEFAULT, D3DFORMAT format = D3DFMT_UNKNOWN,
             DWORD filter = D3DX_DEFAULT, UINT levels = D3DX_DEFAULT, D3DCOLOR key = 0) {
  return D3DXCreateTextureFromFileInMemoryEx(&device, file.data(), UINT(file.size()), width, height, levels, 0,
                                             format, D3DPOOL_DEFAULT, filter, D3DX_DEFAULT, key, info, nullptr,
                                             texture);
}

// Valid only for formats of four bytes per texel and textures made by MemoryDevice. Rows follow
// each other without padding, so the level's width is the row step.
uint32_t Texel32(IDirect3DTexture8* texture, UINT level, UINT x, UINT y) {
  const auto& l = static_cast<MemoryTexture*>(texture)->levels[level];
  uint32_t v;
  std::memcpy(&v, &l.bytes[(size_t{y} * l.width + x) * 4], 4);
  return v;
}

TEST(TextureFromMemory, KeepsTheFileSizeFormatAndAlphaWithAFullChain) {
  MemoryDevice device;
  IDirect3DTexture8* texture = nullptr;
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(Load(device, Tga32(), &texture, &info), S_OK);
  auto* t = static_cast<MemoryTexture*>(texture);
  EXPECT_EQ(t->format, D3DFMT_A8R8G8B8);
  // 2x2 halves once to 1x1. In that second level alpha, for example, is (128 + 255 + 0 + 192) / 4
  // = 143.75, rounded to 0x90.
  ASSERT_EQ(t->levels.size(), 2u);
  EXPECT_EQ(t->levels[0].width, 2u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Texel32(texture, 0, i % 2, i / 2), kPicture[i]);
  // The 1x1 level is the rounded mean of the four pixels, channel by channel.
  EXPECT_EQ(Texel32(texture, 1, 0, 0), 0x90586878u);
  EXPECT_EQ(t->locks, 0);
  EXPECT_EQ(info.Width, 2u);
  EXPECT_EQ(info.Height, 2u);
  EXPECT_EQ(info.Depth, 1u);
  // The info describes the file, which holds one image, although the texture has two levels.
  EXPECT_EQ(info.MipLevels, 1u);
  EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(info.ResourceType, D3DRTYPE_TEXTURE);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_TGA);
  EXPECT_EQ(device.lastPool, D3DPOOL_DEFAULT);
  texture->Release();
  EXPECT_EQ(device.texturesAlive, 0);
}

TEST(TextureFromMemory, FormatsTheDeviceLacksBecomeTheNearest32BitOne) {
  MemoryDevice device;
  IDirect3DTexture8* texture = nullptr;
  D3DXIMAGE_INFO info{};
  // 24-bit, 3x1, bottom-left origin.
  ASSERT_EQ(Load(device, MakeTga(2, 24, 0, 3, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}), &texture, &info), S_OK);
  EXPECT_EQ(info.Format, D3DFMT_R8G8B8);
  EXPECT_EQ(static_cast<MemoryTexture*>(texture)->format, D3DFMT_X8R8G8B8);
  // The third pixel's bytes 7, 8, 9 are blue, green, red, and the missing alpha is filled with FF.
  EXPECT_EQ(Texel32(texture, 0, 2, 0), 0xFF090807u);
  EXPECT_EQ(static_cast<MemoryTexture*>(texture)->levels.size(), 2u);  // 3x1, 1x1
  texture->Release();
  // The file's own 16-bit format is used when the device has it, and not
  // when it does not.
  const Bytes tga16 = MakeTga(2, 16, 0x21, 1, 1, {0x1F, 0x80});
  ASSERT_EQ(Load(device, tga16, &texture), S_OK);
  EXPECT_EQ(static_cast<MemoryTexture*>(texture)->format, D3DFMT_A1R5G5B5);
  texture->Release();
  // The texel is 0x801F: the alpha bit and full blue. Without the 16-bit format it must widen to
  // 0xFF0000FF, keeping alpha.
  device.formats.erase(D3DFMT_A1R5G5B5);
  ASSERT_EQ(Load(device, tga16, &texture), S_OK);
  EXPECT_EQ(static_cast<MemoryTexture*>(texture)->format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(Texel32(texture, 0, 0, 0), 0xFF0000FFu);
  texture->Release();
}

TEST(TextureFromMemory, PreparedWithoutTheDeviceAndCreatedOnIt) {
  D3DCAPS8 caps{};
  caps.TextureCaps = D3DPTEXTURECAPS_POW2;
  // 3x1, 24-bit: fitted to 4x1 for a device that needs powers of two.
  const Bytes file = MakeTga(2, 24, 0, 3, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  // Takes only the caps, so decoding, scaling and the mip chain need no device.
  const auto prepared = zek::PrepareTextureFromFileInMemory(file.data(), file.size(), caps, D3DX_DEFAULT, D3DX_DEFAULT,
                                                            D3DX_DEFAULT, D3DFMT_UNKNOWN, D3DX_DEFAULT, D3DX_DEFAULT, 0);
  ASSERT_TRUE(prepared);
  EXPECT_EQ(prepared->format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(prepared->width, 4u);
  ASSERT_EQ(prepared->levels.size(), 3u);  // 4x1, 2x1, 1x1
  // The level data is tightly packed: 4 x 1 texels of four bytes, then down to a single texel.
  EXPECT_EQ(prepared->levels[0].size(), 16u);
  EXPECT_EQ(prepared->levels[2].size(), 4u);
  EXPECT_EQ(prepared->info.Width, 3u);
  EXPECT_TRUE(zek::PreparedSizeFits(*prepared, caps));
  EXPECT_FALSE(zek::PreparedSizeFits(*prepared, D3DCAPS8{}));  // without the caps it stays 3 wide

  MemoryDevice device;
  // The direct load must see the same caps, or it would keep a width of 3 and the comparison would
  // fail.
  device.caps = caps;
  IDirect3DTexture8* direct = nullptr;
  IDirect3DTexture8* twoStep = nullptr;
  ASSERT_EQ(Load(device, file, &direct), S_OK);
  ASSERT_EQ(zek::CreateTextureFromPrepared(&device, *prepared, 0, D3DPOOL_DEFAULT, &twoStep), S_OK);
  for (UINT level = 0; level < 3; ++level)
    EXPECT_EQ(static_cast<MemoryTexture*>(twoStep)->levels[level].bytes,
              static_cast<MemoryTexture*>(direct)->levels[level].bytes) << level;
  direct->Release();
  twoStep->Release();

  device.formats.erase(D3DFMT_X8R8G8B8);  // a device without the prepared format makes nothing
  EXPECT_EQ(zek::CreateTextureFromPrepared(&device, *prepared, 0, D3DPOOL_DEFAULT, &twoStep), D3DERR_NOTAVAILABLE);
  // The pointer still held the texture released above, so the failing call has to clear it.
  EXPECT_EQ(twoStep, nullptr);
  EXPECT_EQ(device.texturesAlive, 0);
}

struct PackCase {
  D3DFORMAT format;
  uint32_t argb;
  uint32_t texel;  // little-endian value of the first texel
};

TEST(TextureFromMemory, AskedFormatsGetConvertedTexels) {
  // In the first case red 31 and green 32 pack to 0xF800 + 0x0400 = 0xFC00. The X formats must
  // come out with their unused bits set: full red in X1R5G5B5 is 0x7C00 plus the top bit 0x8000.
  // An alpha of 0x7F is below half, so the one-bit alpha becomes 0.
  const PackCase cases[] = {
      {D3DFMT_R5G6B5, 0xFFFF8000, 0xFC00},   {D3DFMT_X1R5G5B5, 0x00FF0000, 0xFC00},
      {D3DFMT_A1R5G5B5, 0x7F0000FF, 0x001F}, {D3DFMT_A4R4G4B4, 0xFF00FF00, 0xF0F0},
      {D3DFMT_L8, 0xFF808080, 0x80},         {D3DFMT_A8, 0x40FFFFFF, 0x40},
      {D3DFMT_X8R8G8B8, 0x00123456, 0xFF123456},
  };
  for (const auto& c : cases) {
    MemoryDevice device;
    IDirect3DTexture8* texture = nullptr;
    const Bytes file = MakeTga(2, 32, 0x28, 1, 1, {uint8_t(c.argb), uint8_t(c.argb >> 8), uint8_t(c.argb >> 16), uint8_t(c.argb >> 24)});
    ASSERT_EQ(Load(device, file, &texture, nullptr, D3DX_DEFAULT, D3DX_DEFAULT, c.format), S_OK);
    auto* t = static_cast<MemoryTexture*>(texture);
    EXPECT_EQ(t->format, c.format);
    // Cleared first because one- and two-byte formats fill just the low part of the value.
    uint32_t texel = 0;
    std::memcpy(&texel, t->levels[0].bytes.data(), t->bytesPerPixel);
    EXPECT_EQ(texel, c.texel) << "format " << c.format;
    texture->Release();
  }
}

TEST(TextureFromMemory, PowerOfTwoDevicesGetThePictureStretchedOverTheWholeTexture) {
  MemoryDevice device;
  // The size limits in the caps stay 0 here, which the loader takes as no limit, so the width
  // grows from 3 to 4.
  device.caps.TextureCaps = D3DPTEXTURECAPS_POW2;
  IDirect3DTexture8* texture = nullptr;
  D3DXIMAGE_INFO info{};
  // 3x2 grey: 10 20 30 / 40 50 60.
  ASSERT_EQ(Load(device, MakeTga(3, 8, 0x20, 3, 2, {10, 20, 30, 40, 50, 60}), &texture, &info), S_OK);
  auto* t = static_cast<MemoryTexture*>(texture);
  ASSERT_EQ(t->levels[0].width, 4u);
  ASSERT_EQ(t->levels[0].height, 2u);
  EXPECT_EQ(t->levels.size(), 3u);
  EXPECT_EQ(info.Width, 3u);  // the file's size, not the texture's
  // The corners are the picture's corners: nothing is cut off or padded.
  const auto& top = t->levels[0].bytes;
  // One byte per texel and a width of 4 put the second row at index 4.
  EXPECT_EQ(top[0], 10);
  EXPECT_EQ(top[3], 30);
  EXPECT_EQ(top[4], 40);
  EXPECT_EQ(top[7], 60);
  texture->Release();
  // And the device's largest size is respected.
  device.caps.MaxTextureWidth = device.caps.MaxTextureHeight = 2;
  ASSERT_EQ(Load(device, MakeTga(3, 8, 0x20, 3, 2, {10, 20, 30, 40, 50, 60}), &texture), S_OK);
  EXPECT_EQ(static_cast<MemoryTexture*>(texture)->levels[0].width, 2u);
  texture->Release();
}

TEST(TextureFromMemory, AskedSizeLevelsFilterAndColourKey) {
  MemoryDevice device;
  IDirect3DTexture8* texture = nullptr;
  // Doubling puts pixel (1, 0) of the file, the one that matches the key, at columns 2 and 3 of
  // the first two rows.
  ASSERT_EQ(Load(device, Tga32(), &texture, nullptr, 4, 4, D3DFMT_UNKNOWN, D3DX_FILTER_POINT, 1, kPicture[1]), S_OK);
  auto* t = static_cast<MemoryTexture*>(texture);
  EXPECT_EQ(device.lastLevels, 1u);
  ASSERT_EQ(t->levels.size(), 1u);
  // Point sampling doubles every pixel; the key colour became transparent black.
  EXPECT_EQ(Texel32(texture, 0, 1, 1), kPicture[0]);
  EXPECT_EQ(Texel32(texture, 0, 2, 0), 0u);
  EXPECT_EQ(Texel32(texture, 0, 3, 3), kPicture[3]);
  texture->Release();
}

TEST(TextureFromMemory, JpegGivesAnOpaqueTexture) {
  MemoryDevice device;
  IDirect3DTexture8* texture = nullptr;
  D3DXIMAGE_INFO info{};
  const Bytes file = MakeJpeg(std::vector<uint32_t>(8 * 16, 0xFF3060C0), 8, 16);
  ASSERT_EQ(Load(device, file, &texture, &info), S_OK);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
  EXPECT_EQ(info.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(info.Width, 8u);
  EXPECT_EQ(info.Height, 16u);
  // The longer side sets the chain: 16, 8, 4, 2, 1.
  EXPECT_EQ(static_cast<MemoryTexture*>(texture)->levels.size(), 5u);
  // Only alpha is compared, as JPEG coding may change colours slightly.
  EXPECT_EQ(Texel32(texture, 0, 3, 3) >> 24, 0xFFu);
  texture->Release();
  // The short form takes every default, in the managed pool.
  ASSERT_EQ(D3DXCreateTextureFromFileInMemory(&device, file.data(), UINT(file.size()), &texture), S_OK);
  EXPECT_EQ(device.lastPool, D3DPOOL_MANAGED);
  texture->Release();
}

TEST(TextureFromMemory, FailuresCreateNothing) {
  MemoryDevice device;
  // Starts as a non-null value, so the null check shows that the failing call itself cleared it.
  IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
  // At 20 bytes this is longer than a TGA header, so its length alone does not rule it out.
  const Bytes junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Load(device, junk, &texture), D3DXERR_INVALIDDATA);
  EXPECT_EQ(texture, nullptr);
  Bytes cut = Tga32();
  // One missing byte leaves the last pixel incomplete, which must fail the load instead of giving
  // a partial picture.
  cut.pop_back();
  EXPECT_EQ(Load(device, cut, &texture), D3DXERR_INVALIDDATA);
  const Bytes jpeg = MakeJpeg(std::vector<uint32_t>(64, 0xFF808080), 8, 8);
  EXPECT_EQ(Load(device, Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), &texture), D3DXERR_INVALIDDATA);
  EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileInMemoryEx(&device, nullptr, 10, 0, 0, 0, 0, D3DFMT_UNKNOWN,
                                                         D3DPOOL_DEFAULT, 0, 0, 0, nullptr, nullptr, &texture)));
  // A texture that cannot be written is released again.
  device.failLocks = true;
  // The texture copies failLocks when it is created, so the flag has to be set before the load.
  // Creation succeeds here and the lock fails.
  EXPECT_TRUE(FAILED(Load(device, Tga32(), &texture)));
  // Reset so that the missing formats are the sole cause of the next failure.
  device.failLocks = false;
  // A device with none of the formats.
  device.formats.clear();
  EXPECT_TRUE(FAILED(Load(device, Tga32(), &texture)));
  EXPECT_EQ(texture, nullptr);
  // Covers all the failures above, since the count would keep a texture left behind by any of
  // them.
  EXPECT_EQ(device.texturesAlive, 0);
}

}  // namespace
