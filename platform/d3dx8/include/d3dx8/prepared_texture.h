// Textures from picture files in two steps, so that the work without the
// device (decoding, fitting, the mip chain, packing) can run on any thread
// and only the texture's creation and upload on the device's.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "d3dx8/tex.h"

namespace zek {

// A picture made ready for a texture: every level packed in the texture's
// format, rows top first and `width * bytes per texel` apart.
struct PreparedTexture {
  D3DFORMAT format = D3DFMT_UNKNOWN;
  UINT width = 0, height = 0;  // of the top level
  std::vector<std::vector<unsigned char>> levels;
  D3DXIMAGE_INFO info{};  // what the file held
};

// D3DXCreateTextureFromFileInMemoryEx's work short of the device, for a
// device with `caps`: Format D3DFMT_UNKNOWN prepares the format it would
// ask for first. Nothing for a file that is not a readable picture.
std::optional<PreparedTexture> PrepareTextureFromFileInMemory(const void* data, std::size_t size,
                                                              const D3DCAPS8& caps, UINT width, UINT height,
                                                              UINT mipLevels, D3DFORMAT format, DWORD filter,
                                                              DWORD mipFilter, D3DCOLOR colorKey);

// Whether a picture prepared for other caps (at the file's own size) is what
// preparing it for `caps` would give: the same size of the top level.
bool PreparedSizeFits(const PreparedTexture& prepared, const D3DCAPS8& caps);

// Why the last picture decoded on this thread was refused for its size (one
// picture may have at most 4096 by 4096 pixels); empty when it was not.
std::string LastPictureProblem();

// Creates a texture in the prepared format and size and fills its levels.
// Fails without a texture when the device will not make that format.
HRESULT CreateTextureFromPrepared(IDirect3DDevice8* device, const PreparedTexture& prepared, DWORD usage,
                                  D3DPOOL pool, IDirect3DTexture8** texture);

}  // namespace zek
