// The pictures prepared on worker threads, taken from the staged archive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/RarLoader.h"
#include "graphics/HeapBuffer.h"
#include "host/PicturePrefetch.h"

namespace {

const std::string kArchive = std::string(ZEK_STAGE_DIR) + "/zek_as.dat";

class PicturePrefetchTest : public testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override { ASSERT_TRUE(loader_.OpenArchive(kArchive, CRarLoader::kModeProcessHeap)); }
  CRarLoader loader_;
};

TEST_P(PicturePrefetchTest, HandsOutEachPictureOnceAsLoadTextureWouldPrepareIt) {
  CPicturePrefetch prefetch(kArchive, {"gfx\\overlay1.jpg", "gfx\\img2.jpg", "gfx\\creds_gfx.tga", "gfx\\none.jpg"},
                            &loader_, GetParam());
  // Names match as the archive matches them: either slash, any case.
  const auto picture = prefetch.Take("GFX/Img2.jpg");
  ASSERT_TRUE(picture);
  const HeapBuffer file(&loader_, "gfx\\img2.jpg");
  ASSERT_TRUE(file.Loaded());
  const auto direct = PrepareForLoadTexture(file.Data(), file.Size());
  ASSERT_TRUE(direct);
  EXPECT_EQ(picture->format, direct->format);
  EXPECT_EQ(picture->width, direct->width);
  EXPECT_EQ(picture->levels, direct->levels);
  EXPECT_EQ(picture->info.Width, 1024u);

  EXPECT_FALSE(prefetch.Take("gfx\\img2.jpg"));    // taken already
  EXPECT_FALSE(prefetch.Take("gfx\\none.jpg"));    // listed, not in the archive
  EXPECT_FALSE(prefetch.Take("gfx\\other.jpg"));   // not listed
  const auto text = prefetch.Take("gfx/creds_gfx.tga");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(text->levels.size(), 10u);  // 512x128 down to 1x1
  // overlay1 is never taken: the prefetch drops it when it goes.
}

INSTANTIATE_TEST_SUITE_P(Workers, PicturePrefetchTest, testing::Values(0u, 1u, 3u));

TEST(PicturePrefetch, ListsTheArchivePicturesWithTheFirstInFront) {
  CRarLoader loader;
  ASSERT_TRUE(loader.OpenArchive(kArchive, CRarLoader::kModeProcessHeap));
  const std::vector<std::string> names = CPicturePrefetch::ArchivePictures(loader.Reader(), "gfx/LOADING.jpg");
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "gfx\\loading.jpg");
  for (const std::string& name : names) {
    EXPECT_EQ(name.rfind("gfx\\", 0), 0u) << name;
    EXPECT_TRUE(name.ends_with(".jpg") || name.ends_with(".tga")) << name;
  }
  EXPECT_EQ(names.size(), 14u);  // the scene files and the shader are not pictures
}

}  // namespace
