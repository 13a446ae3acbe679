// The null backend's textures and depth-stencil surfaces.
#include <d3d8/format_table.h>

#include <algorithm>
#include <cstring>

#include "null_backend.h"

namespace zek::d3d8 {

// Gives each level zeroed storage of its own, halving both sides down to at least 1: an 8x2
// texture with three levels holds 16, 4 and 2 texels. A format without caps returns 0, while
// handles count up from 1.
BackendHandle NullBackend::CreateTexture(D3DFORMAT format, UINT width, UINT height, UINT levels) {
  const FormatCaps* caps = FindFormatCaps(format);
  if (!caps) return 0;
  Texture texture{format, {}};
  for (UINT level = 0; level < levels; ++level) {
    const std::size_t texels = std::size_t{std::max(1u, width >> level)} * std::max(1u, height >> level);
    texture.levels.emplace_back(texels * caps->bytesPerTexel, BYTE{0});
  }
  const BackendHandle handle = NextHandle();
  textures_.emplace(handle, std::move(texture));
  return handle;
}

// Copies as many bytes as the stored level holds, so `pixels` must be tightly packed at the size
// given on creation; the width and height passed here are not used.
void NullBackend::UploadTextureLevel(BackendHandle texture, UINT level, D3DFORMAT format, UINT, UINT,
                                     const void* pixels) {
  auto found = textures_.find(texture);
  if (found == textures_.end() || level >= found->second.levels.size() || found->second.format != format) return;
  std::vector<BYTE>& bytes = found->second.levels[level];
  std::memcpy(bytes.data(), pixels, bytes.size());
}

// Reads in the texture's own format; another format reads as zeros (the
// null backend converts nothing).
void NullBackend::ReadTextureLevel(BackendHandle texture, UINT level, D3DFORMAT format, void* pixels) {
  auto found = textures_.find(texture);
  if (found == textures_.end() || level >= found->second.levels.size() || found->second.format != format) return;
  const std::vector<BYTE>& bytes = found->second.levels[level];
  std::memcpy(pixels, bytes.data(), bytes.size());
}

void NullBackend::DeleteTexture(BackendHandle texture) { textures_.erase(texture); }

// Shares the counter with textures, so the handle matches no entry in textures_.
BackendHandle NullBackend::CreateDepthStencil(UINT, UINT) { return NextHandle(); }

}  // namespace zek::d3d8
