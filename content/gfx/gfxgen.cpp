// Draws every picture of the show into a data folder:
//   gfxgen DATA_DIR FONT_DIR
// FONT_DIR holds the Liberation fonts. The pictures are the same on every run.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "content/gfx/ImageFiles.h"
#include "content/gfx/Pictures.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gfxgen DATA_DIR FONT_DIR\n");
    return 2;
  }
  try {
    const gfx::Fonts fonts(argv[2]);
    for (const auto& picture : gfx::Pictures()) {
      const std::filesystem::path path = std::filesystem::path(argv[1]) / picture.path;
      std::filesystem::create_directories(path.parent_path());
      const gfx::Image image = picture.draw(fonts);
      const bool written = picture.alpha ? gfx::WriteTga(path, image) : gfx::WriteJpeg(path, image, 92);
      if (!written || image.width() != picture.width || image.height() != picture.height) {
        std::fprintf(stderr, "gfxgen: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gfxgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
