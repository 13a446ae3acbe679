#include "content/gfx/ImageFiles.h"

#include <cstdio>
#include <filesystem>
#include <jpeglib.h>
#include <memory>

namespace gfx {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File Open(const std::string& path) { return File(std::fopen(path.c_str(), "wb"), std::fclose); }

// Dither noise seeded by the file's name alone: the same bytes wherever the file is built.
std::uint32_t SeedFrom(const std::string& path) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : std::filesystem::path(path).filename().string()) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

bool WriteJpeg(const std::string& path, const Image& image, int quality) {
  File file = Open(path);
  if (!file) return false;
  const auto rgba = ToRgba8(image, SeedFrom(path));
  std::vector<JSAMPLE> row(static_cast<std::size_t>(image.width()) * 3);
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // writing to a file we opened: errors end the tool
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file.get());
  info.image_width = static_cast<JDIMENSION>(image.width());
  info.image_height = static_cast<JDIMENSION>(image.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // Full-resolution colour: lettering and thin lines keep clean edges.
  for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    const std::size_t y = info.next_scanline;
    for (int x = 0; x < image.width(); ++x)
      for (int c = 0; c < 3; ++c) row[x * 3 + c] = rgba[(y * image.width() + x) * 4 + c];
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fflush(file.get()) == 0;
}

bool WriteTga(const std::string& path, const Image& image) {
  File file = Open(path);
  if (!file) return false;
  const auto rgba = ToRgba8(image, SeedFrom(path));
  // 18-byte header: no id, no colour map, type 2 (uncompressed true colour), origin (0, 0),
  // size, 32 bits per pixel, descriptor 0x28 = 8 alpha bits, rows stored top first.
  const std::uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   static_cast<std::uint8_t>(image.width()),
                                   static_cast<std::uint8_t>(image.width() >> 8),
                                   static_cast<std::uint8_t>(image.height()),
                                   static_cast<std::uint8_t>(image.height() >> 8), 32, 0x28};
  std::vector<std::uint8_t> bgra(rgba.size());
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    bgra[i] = rgba[i + 2];
    bgra[i + 1] = rgba[i + 1];
    bgra[i + 2] = rgba[i];
    bgra[i + 3] = rgba[i + 3];
  }
  return std::fwrite(header, 1, sizeof header, file.get()) == sizeof header &&
         std::fwrite(bgra.data(), 1, bgra.size(), file.get()) == bgra.size();
}

}  // namespace gfx
