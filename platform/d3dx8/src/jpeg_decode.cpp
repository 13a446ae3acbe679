// JPEG through libjpeg. libjpeg reports fatal errors by calling error_exit,
// which must not return; it jumps back to the setjmp in DecodeInto. Only C
// objects live in that frame and in the libjpeg frames it leaves, so no C++
// destructor is skipped. Warnings (a truncated or corrupt stream) count as
// failures too, so that a damaged file is refused rather than half shown.
#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>

#include "image_decode.h"

namespace zek {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void OnMessage(j_common_ptr info, int level) {
  if (level < 0) OnError(info);  // a warning: corrupt data
}

// Reads the header, lets `allocate` size the output, decodes into it.
// Returns false on any error; the decompressor is destroyed in every case.
template <typename Allocate>
bool DecodeInto(const uint8_t* data, size_t size, Allocate allocate) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRA;  // little-endian 0xAARRGGBB, alpha 0xFF
  jpeg_start_decompress(&info);
  uint8_t* out = allocate(info.output_width, info.output_height, info.num_components);
  if (!out) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out + size_t{info.output_scanline} * info.output_width * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

std::optional<DecodedImage> DecodeJpeg(const uint8_t* data, size_t size) {
  DecodedImage image;
  image.fileType = ImageFileType::Jpeg;
  auto allocate = [&image](uint32_t width, uint32_t height, int components) -> uint8_t* {
    if (!PictureSizeAllowed(width, height)) return nullptr;
    image.width = width;
    image.height = height;
    image.fileFormat = components == 1 ? kFileL8 : kFileX8R8G8B8;
    try {
      image.pixels.resize(size_t{width} * height);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    return reinterpret_cast<uint8_t*>(image.pixels.data());
  };
  if (!DecodeInto(data, size, allocate)) return std::nullopt;
  return image;
}

}  // namespace zek
