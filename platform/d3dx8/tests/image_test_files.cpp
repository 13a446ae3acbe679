/*
 * Builds small TGA and JPEG files in memory for the tests. The TGA builder writes the arguments
 * without checking them, so tests can also make malformed files; the JPEG builder compresses real
 * pixels through libjpeg.
 */
#include "image_test_files.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace zek::test {

Bytes MakeTga(uint8_t imageType, uint8_t bitsPerPixel, uint8_t descriptor, uint16_t width,
              uint16_t height, const Bytes& pixels, const Bytes& imageId) {
  // Width and height go in low byte first, and the colour-map and origin fields stay zero.
  Bytes file = {static_cast<uint8_t>(imageId.size()), 0, imageType, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), bitsPerPixel,
                descriptor};
  file.insert(file.end(), imageId.begin(), imageId.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

Bytes MakeJpeg(const std::vector<uint32_t>& argb, int width, int height, int components) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  // Starting from null and zero makes libjpeg allocate the buffer itself, which the caller must
  // free.
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  // No chroma subsampling, so that flat colour blocks come back nearly exact.
  for (int i = 0; i < info.num_components; ++i) info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(width * components);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = argb[y * width + x];
      if (components == 1) {
        // Grey takes the green channel, so 0xFFC02010 is stored as 0x20.
        row[x] = (p >> 8) & 0xFF;
      } else {
        row[x * 3] = (p >> 16) & 0xFF;
        row[x * 3 + 1] = (p >> 8) & 0xFF;
        row[x * 3 + 2] = p & 0xFF;
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The final pointer and size are set by jpeg_finish_compress, so the copy has to come after it.
  Bytes file(out, out + outSize);
  std::free(out);
  return file;
}

}  // namespace zek::test
