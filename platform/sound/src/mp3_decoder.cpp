#include "mp3_decoder.h"

#include <fmod.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

static_assert(sizeof(long) == sizeof(off_t), "the reader callbacks pass offsets as long");

namespace zek::sound {
namespace {

constexpr int kChannels = 2;

// Damaged data can decode to anything; what leaves the decoder is finite and
// within full scale.
void Sanitise(float* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const float s = samples[i];
    samples[i] = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  }
}

}  // namespace

void Mp3Decoder::HandleDeleter::operator()(mpg123_handle_struct* handle) const {
  mpg123_close(handle);
  mpg123_delete(handle);
}

long Mp3Decoder::ReadCallback(void* reader, void* buffer, std::size_t bytes) {
  auto* r = static_cast<Reader*>(reader);
  const std::size_t n = std::min(bytes, r->file->size() - r->pos);
  if (n == 0) return 0;
  std::memcpy(buffer, r->file->data() + r->pos, n);
  r->pos += n;
  return static_cast<long>(n);
}

long Mp3Decoder::SeekCallback(void* reader, long offset, int whence) {
  auto* r = static_cast<Reader*>(reader);
  // The decoder sees the file from `base` on.
  const long start = static_cast<long>(r->base);
  const long size = static_cast<long>(r->file->size());
  const long origin = whence == SEEK_CUR ? static_cast<long>(r->pos) : whence == SEEK_END ? size : start;
  const long target = origin + offset;
  if (target < start || target > size) return -1;
  r->pos = static_cast<std::size_t>(target);
  return target - start;
}

Mp3Decoder::Handle Mp3Decoder::OpenHandle(Reader& reader, long mixRate) {
  Handle handle(mpg123_new(nullptr, nullptr));
  if (!handle) return nullptr;
  mpg123_handle* h = handle.get();
  // Damage of any length is skipped, quietly.
  mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_STEREO, 0);
  mpg123_param(h, MPG123_RESYNC_LIMIT, -1, 0);
  mpg123_format_none(h);
  mpg123_format(h, mixRate, MPG123_STEREO, MPG123_ENC_FLOAT_32);
  if (mpg123_replace_reader_handle(h, &ReadCallback, &SeekCallback, nullptr) != MPG123_OK ||
      mpg123_open_handle(h, &reader) != MPG123_OK)
    return nullptr;
  return handle;
}

int Mp3Decoder::Open(std::vector<std::uint8_t> file, long mixRate) {
  file_ = std::move(file);
  // The scan runs on a handle of its own: a scanned length that disagrees
  // with the encoder's info frame (frames lost to damage) would make the
  // decoder drop the delay and padding it trims.
  mixRate_ = mixRate;
  Reader scanReader{&file_, 0, 0};
  Handle scan = OpenHandle(scanReader, mixRate);
  if (!scan) return FMOD_ERR_MEMORY;
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_scan(scan.get()) != MPG123_OK || mpg123_framelength(scan.get()) <= 0 ||
      mpg123_getformat(scan.get(), &rate, &channels, &encoding) != MPG123_OK || channels != kChannels ||
      encoding != MPG123_ENC_FLOAT_32)
    return FMOD_ERR_FILE_FORMAT;
  lengthFrames_ = mpg123_length(scan.get());
  samplesPerFrame_ = std::max(1, mpg123_spf(scan.get()));
  return Rewind() ? 0 : FMOD_ERR_MEMORY;
}

bool Mp3Decoder::Rewind() {
  lastFramePos_ = -1;
  lastFrameBytes_ = 0;
  resumedAt_ = 0;
  reader_ = Reader{&file_, 0, 0};
  handle_ = OpenHandle(reader_, mixRate_);
  return handle_ != nullptr;
}

// Damage that looks like frame headers of another format makes the decoder
// give up. Decoding then starts afresh at the next possible frame header
// after the last good frame (or after the last attempt), with the stream's
// timing kept by AppendSilenceForGap; false when no header is left.
bool Mp3Decoder::Resynchronise() {
  const long lastGoodEnd = lastFramePos_ >= 0 ? lastFramePos_ + lastFrameBytes_ : 0;
  std::size_t from = std::max<std::size_t>(std::size_t(lastGoodEnd), resumedAt_ + 1);
  while (from + 1 < file_.size() && !(file_[from] == 0xFF && (file_[from + 1] & 0xE0) == 0xE0)) ++from;
  if (from + 1 >= file_.size()) return false;
  resumedAt_ = from;
  reader_ = Reader{&file_, from, from};
  handle_ = OpenHandle(reader_, mixRate_);
  return handle_ != nullptr;
}

void Mp3Decoder::AppendSilenceForGap(std::vector<float>& out) {
  const long pos = static_cast<long>(mpg123_framepos(handle_.get()) + off_t(reader_.base));
  mpg123_frameinfo2 info{};
  mpg123_info2(handle_.get(), &info);
  if (lastFramePos_ >= 0 && lastFrameBytes_ > 0) {
    const long gapBytes = pos - (lastFramePos_ + lastFrameBytes_);
    const long lostFrames = (gapBytes + lastFrameBytes_ / 2) / lastFrameBytes_;
    if (lostFrames > 0) out.resize(out.size() + std::size_t(lostFrames) * samplesPerFrame_ * kChannels, 0.0f);
  }
  lastFramePos_ = pos;
  lastFrameBytes_ = info.framesize;
}

bool Mp3Decoder::DecodeFrame(std::vector<float>& out) {
  for (;;) {
    off_t frameNumber = 0;
    unsigned char* audio = nullptr;
    std::size_t bytes = 0;
    const int err = mpg123_decode_frame(handle_.get(), &frameNumber, &audio, &bytes);
    if (err == MPG123_NEW_FORMAT) continue;
    if (err != MPG123_OK && !Resynchronise()) return false;  // the end
    if (err != MPG123_OK) continue;
    AppendSilenceForGap(out);
    const std::size_t count = bytes / sizeof(float);
    const std::size_t at = out.size();
    out.resize(at + count);
    std::memcpy(out.data() + at, audio, count * sizeof(float));
    Sanitise(out.data() + at, count);
    return true;
  }
}

}  // namespace zek::sound
