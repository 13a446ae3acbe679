/*
 * Opens the staged archive with the loader and compares each listed entry, byte for byte, with the
 * file in the content build directory. The table drives the test, so an archive entry without a
 * row goes unchecked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/RarLoader.h"

namespace {

// Every entry the host and the parts ask for, spelled as they ask, and where the build
// made it.
struct Entry {
  // Backslashes and forward slashes are both used here, so the test also covers how the loader
  // matches separators. The built path always uses forward slashes.
  const char* requested;
  const char* built;
};
const Entry kEntries[] = {
    {"gfx\\loading.jpg", "gfx/loading.jpg"},
    {"gfx\\overlay1.jpg", "gfx/overlay1.jpg"},
    {"gfx\\overlay2.jpg", "gfx/overlay2.jpg"},
    {"gfx/imgMask.tga", "gfx/imgMask.tga"},
    {"gfx/img2.jpg", "gfx/img2.jpg"},
    {"gfx/intro_text1.tga", "gfx/intro_text1.tga"},
    {"gfx/intro_text1b.tga", "gfx/intro_text1b.tga"},
    {"gfx/intro_text2.tga", "gfx/intro_text2.tga"},
    {"gfx/intro_text2b.tga", "gfx/intro_text2b.tga"},
    {"gfx/intro_text3.tga", "gfx/intro_text3.tga"},
    {"gfx/intro_text3b.tga", "gfx/intro_text3b.tga"},
    {"gfx/creds_gfx.tga", "gfx/creds_gfx.tga"},
    {"gfx/creds_music.tga", "gfx/creds_music.tga"},
    {"gfx/creds_code.tga", "gfx/creds_code.tga"},
    {"shaders\\ScreenSpaceTexture.vso", "shaders/ScreenSpaceTexture.vso"},
    {"3d\\etst2.zt3", "3d/etst2.zt3"},
    {"3d\\land1.zt3", "3d/land1.zt3"},
    {"3d\\greets2.zt3", "3d/greets2.zt3"},
    {"3d\\drev.zt3", "3d/drev.zt3"},
    {"3d\\etst3.zt3", "3d/etst3.zt3"},
    {"3d\\creds_part.zt3", "3d/creds_part.zt3"},
    {"3d\\btest.zt3", "3d/btest.zt3"},
    {"3d\\endcloth.zt3", "3d/endcloth.zt3"},
};

// A file that can't be opened gives an empty vector, which the test reports as not built.
std::vector<char> ReadBuilt(const char* path) {
  std::ifstream in(std::string(ZEK_CONTENT_DATA_DIR) + "/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ShowArchive, HoldsEveryNamedFileUnchanged) {
  CRarLoader loader;
  // The two strings are joined at compile time, so ZEK_STAGE_DIR must be a string literal.
  ASSERT_TRUE(loader.OpenArchive(ZEK_STAGE_DIR "/zek_as.dat", CRarLoader::kModeCRuntime));
  for (const auto& e : kEntries) {
    const std::vector<char> expected = ReadBuilt(e.built);
    // Checked before loading, so a missing build product isn't mistaken for a fault in the
    // archive.
    ASSERT_FALSE(expected.empty()) << e.built << " was not built";
    BYTE* data = nullptr;
    DWORD size = 0;
    ASSERT_TRUE(loader.LoadFile(e.requested, data, size)) << e.requested;
    // The bytes are copied so that the loader's buffer can be freed before the comparison. The
    // caller owns that buffer and releases it with free.
    const std::vector<char> loaded(data, data + size);
    std::free(data);
    EXPECT_EQ(loaded, expected) << e.requested;
  }
}

}  // namespace
