/*
 * Finds the live textures that show a file by comparing pixels, then writes the new picture into
 * them. ReloadPicture loads the old and new versions as textures of its own, gathers the show's
 * textures from renderers, transitions and their overlays, and keeps those whose top level equals
 * the old version. After a successful reload the textures hold the new pixels, so the next call
 * needs a `previous` that serves that version for them to match.
 */
#include "tools/preview/ShowPictures.h"

#include <cstring>
#include <set>
#include <vector>

#include "graphics/Textures.h"
#include "host/DemoManager.h"
#include "parts/SharedHostBlock.h"
#include "renderers/PictureOverlay.h"
#include "renderers/PictureRenderer.h"
#include "sdk/ComPtr.h"
#include "transitions/TextLayer.h"

namespace preview {

namespace {

void AddOverlays(const std::vector<COverlay*>& overlays, std::set<IDirect3DTexture8*>& textures) {
  for (COverlay* overlay : overlays)
    if (auto* picture = dynamic_cast<CPictureOverlay*>(overlay); picture && picture->texture) textures.insert(picture->texture.get());
}

// A set, because several owners may hold one texture and it needs refilling once.
std::set<IDirect3DTexture8*> ShowTextures() {
  std::set<IDirect3DTexture8*> textures;
  for (const auto& renderer : g_demoManager.Renderers()) {
    if (auto* picture = dynamic_cast<CPictureRenderer*>(renderer.get()); picture && picture->texture)
      textures.insert(picture->texture.get());
    AddOverlays(renderer->overlays, textures);
  }
  for (const auto& transition : g_demoManager.Transitions()) {
    if (auto* text = dynamic_cast<CTextLayer*>(transition.get()); text && text->texture) textures.insert(text->texture.get());
    AddOverlays(transition->overlays, textures);
  }
  return textures;
}

// Level count, and the size and format of each level, must agree before pixels are compared or
// copied level by level.
bool SameLayout(IDirect3DTexture8* a, IDirect3DTexture8* b) {
  if (a->GetLevelCount() != b->GetLevelCount()) return false;
  for (DWORD level = 0; level < a->GetLevelCount(); ++level) {
    D3DSURFACE_DESC da{}, db{};
    a->GetLevelDesc(level, &da);
    b->GetLevelDesc(level, &db);
    if (da.Width != db.Width || da.Height != db.Height || da.Format != db.Format) return false;
  }
  return true;
}

// Copies level `level` of `from` into `to` (same layout), or compares them.
bool CopyOrCompare(IDirect3DTexture8* from, IDirect3DTexture8* to, DWORD level, bool copy) {
  D3DSURFACE_DESC desc{};
  from->GetLevelDesc(level, &desc);
  D3DLOCKED_RECT source{}, target{};
  if (FAILED(from->LockRect(level, &source, nullptr, D3DLOCK_READONLY))) return false;
  if (FAILED(to->LockRect(level, &target, nullptr, copy ? 0 : D3DLOCK_READONLY))) {
    // The first lock must not outlive the failure of the second.
    from->UnlockRect(level);
    return false;
  }
  // Stays true while copying; a comparison stops at the first row that differs.
  bool same = true;
  for (UINT y = 0; y < desc.Height && same; ++y) {
    const auto* in = static_cast<const BYTE*>(source.pBits) + std::size_t(y) * source.Pitch;
    auto* out = static_cast<BYTE*>(target.pBits) + std::size_t(y) * target.Pitch;
    if (copy) std::memcpy(out, in, std::size_t(source.Pitch));
    else same = std::memcmp(out, in, std::size_t(source.Pitch)) == 0;
  }
  to->UnlockRect(level);
  from->UnlockRect(level);
  return same;
}

// Empty when there is no device or the file does not load as a texture.
ComPtr<IDirect3DTexture8> Load(const std::string& file, CFileLoader& loader) {
  IDirect3DTexture8* texture = nullptr;
  IDirect3DDevice8* device = g_globalObject ? g_globalObject->device : nullptr;
  if (!device || !LoadTexture(file.c_str(), device, &loader, &texture, nullptr)) return {};
  return ComPtr<IDirect3DTexture8>(texture);
}

}  // namespace

bool ReloadPicture(const std::string& file, CFileLoader& previous, CFileLoader& current, std::string& problem) {
  const ComPtr<IDirect3DTexture8> before = Load(file, previous);
  if (!before) return true;  // not a picture the show made a texture of
  const ComPtr<IDirect3DTexture8> after = Load(file, current);
  if (!after) {
    problem = "not a picture the device can read";
    return false;
  }
  std::vector<IDirect3DTexture8*> showing;
  // The top level alone decides the match, so two files with identical pixels match the same
  // textures.
  for (IDirect3DTexture8* texture : ShowTextures())
    if (SameLayout(before.get(), texture) && CopyOrCompare(before.get(), texture, 0, false)) showing.push_back(texture);
  if (showing.empty()) return true;
  // Tested after the search, so a changed size is no problem for a picture that nothing shows.
  if (!SameLayout(after.get(), before.get())) {
    problem = "its size or format changed, which needs a restart";
    return false;
  }
  // Every level is refilled, or the smaller mip levels would still show the old picture.
  for (IDirect3DTexture8* texture : showing)
    for (DWORD level = 0; level < after->GetLevelCount(); ++level) CopyOrCompare(after.get(), texture, level, true);
  return true;
}

}  // namespace preview
