/*
 * Streams 8-bit RGB pixels to disk as a PNG. WritePngFromBgrx only reorders the channels and hands
 * over to WritePng, which writes the signature, the header chunk, one IDAT chunk and the end chunk
 * in that order. ImageData produces the IDAT chunk and needs Begin, then Row for each row from the
 * top, then End, on a file that can seek. A failed step returns false at once, which can leave a
 * partial file at the path.
 */
#include "tools/common/PngFile.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace tools {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

void PutBigEndian(std::uint8_t* out, std::uint32_t value) {
  // The highest byte goes first: 640 (0x00000280) becomes 00 00 02 80.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

bool Put(std::FILE* out, const std::uint8_t* bytes, std::size_t size) {
  return std::fwrite(bytes, 1, size, out) == size;
}

// A chunk: length, type, data, CRC-32 of type and data.
bool PutChunk(std::FILE* out, const char type[4], const std::uint8_t* data, std::uint32_t size) {
  std::uint8_t head[8];
  PutBigEndian(head, size);
  std::copy(type, type + 4, head + 4);
  // The sum starts at the type, so the length in the first four bytes stays out of it.
  uLong sum = crc32(0L, head + 4, 4);
  if (size) sum = crc32(sum, data, size);  // zlib reads no buffer as "start again"
  std::uint8_t crc[4];
  PutBigEndian(crc, static_cast<std::uint32_t>(sum));
  return Put(out, head, 8) && (size == 0 || Put(out, data, size)) && Put(out, crc, 4);
}

// The picture's rows (each led by filter type 0, none) deflated into one
// IDAT chunk as they go, a piece at a time: a frame costs a row and a small
// buffer, not two more copies of itself. The chunk's length, known only at
// the end, is written into its place then.
class ImageData {
 public:
  explicit ImageData(std::FILE* out) : out_(out) { ok_ = deflateInit(&stream_, 6) == Z_OK; }
  ~ImageData() { deflateEnd(&stream_); }
  ImageData(const ImageData&) = delete;
  ImageData& operator=(const ImageData&) = delete;

  // Writes a zero length as a placeholder and remembers its offset for End. A failed deflateInit
  // is also reported here.
  bool Begin() {
    static const std::uint8_t kHead[8] = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
    lengthAt_ = std::ftell(out_);
    crc_ = crc32(0L, kHead + 4, 4);
    return ok_ && lengthAt_ >= 0 && Put(out_, kHead, 8);
  }
  bool Row(const std::uint8_t* row, std::size_t bytes) {
    row_.assign(1, 0);
    row_.insert(row_.end(), row, row + bytes);
    stream_.next_in = row_.data();
    stream_.avail_in = static_cast<uInt>(row_.size());
    return Pump(Z_NO_FLUSH);
  }
  bool End() {
    if (!Pump(Z_FINISH)) return false;
    std::uint8_t length[4], crc[4];
    PutBigEndian(length, static_cast<std::uint32_t>(stream_.total_out));
    PutBigEndian(crc, static_cast<std::uint32_t>(crc_));
    // The return to the file's end must come before the CRC, which would otherwise overwrite the
    // chunk type just after the length.
    return std::fseek(out_, lengthAt_, SEEK_SET) == 0 && Put(out_, length, 4) &&
           std::fseek(out_, 0, SEEK_END) == 0 && Put(out_, crc, 4);
  }

 private:
  // Runs deflate until it leaves room in piece_, the sign that it has no more output waiting. A
  // piece filled exactly costs one more pass, which may make zero bytes; the Z_BUF_ERROR this can
  // give is not a failure.
  bool Pump(int flush) {
    do {
      stream_.next_out = piece_;
      stream_.avail_out = sizeof piece_;
      if (deflate(&stream_, flush) == Z_STREAM_ERROR) return false;
      const std::size_t made = sizeof piece_ - stream_.avail_out;
      crc_ = crc32(crc_, piece_, static_cast<uInt>(made));
      if (!Put(out_, piece_, made)) return false;
    } while (stream_.avail_out == 0);
    return true;
  }

  std::FILE* out_;
  z_stream stream_{};
  bool ok_ = false;
  long lengthAt_ = -1;
  uLong crc_ = 0;
  std::vector<std::uint8_t> row_;
  std::uint8_t piece_[1 << 16];
};

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3) return false;
  File out(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!out) return false;
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::uint8_t header[13] = {};
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header + 4, static_cast<std::uint32_t>(height));
  const std::uint8_t format[5] = {8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, no filter set, no interlace
  std::copy(format, format + 5, header + 8);
  if (!Put(out.get(), kSignature, 8) || !PutChunk(out.get(), "IHDR", header, 13)) return false;
  auto data = std::make_unique<ImageData>(out.get());
  if (!data->Begin()) return false;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    if (!data->Row(rgb.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes)) return false;
  }
  if (!data->End() || !PutChunk(out.get(), "IEND", nullptr, 0)) return false;
  // Closed by hand because the last buffered bytes may be written only now, and the deleter would
  // drop the error.
  return std::fclose(out.release()) == 0;
}

bool WritePngFromBgrx(const std::string& path, int width, int height, const std::uint8_t* pixels, int pitch) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    // Bytes past width * 4 in a row are skipped. Pixel x = 1 takes bytes 6, 5 and 4 as R, G and B.
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) rgb.insert(rgb.end(), {row[x * 4 + 2], row[x * 4 + 1], row[x * 4]});
  }
  return WritePng(path, width, height, rgb);
}

}  // namespace tools
