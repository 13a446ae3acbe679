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
// How far one decoder handle looks for the next frame header before it gives
// up; decoding then starts afresh at the next header that fits the stream.
constexpr long kResyncLimitBytes = 16 * 1024;

// Damaged data can decode to anything; what leaves the decoder is finite and
// within full scale.
void Sanitise(float* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const float s = samples[i];
    samples[i] = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  }
}

// What an MPEG audio frame header says about the whole stream: the 11 sync
// bits, then version (2 bits: 00 MPEG 2.5, 01 reserved, 10 MPEG 2, 11 MPEG 1),
// layer (2 bits: 01 III, 10 II, 11 I, 00 reserved), a protection bit, the
// bitrate index (4 bits, 1111 invalid) and the sample-rate index (2 bits,
// 11 reserved). False when the four bytes are no frame header.
struct StreamKey {
  long rate = 0;
  int layer = 0;
};

bool ReadFrameHeader(const std::uint8_t* b, StreamKey& key) {
  if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return false;
  const int version = (b[1] >> 3) & 3;
  const int layerBits = (b[1] >> 1) & 3;
  const int bitrateIndex = b[2] >> 4;
  const int rateIndex = (b[2] >> 2) & 3;
  if (version == 1 || layerBits == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
  constexpr long kMpeg1Rates[3] = {44100, 48000, 32000};
  const long divisor = version == 3 ? 1 : version == 2 ? 2 : 4;
  key = {kMpeg1Rates[rateIndex] / divisor, 4 - layerBits};
  return true;
}

}  // namespace

void Mp3Decoder::HandleDeleter::operator()(mpg123_handle_struct* handle) const {
  mpg123_close(handle);
  mpg123_delete(handle);
}

long Mp3Decoder::ReadCallback(void* reader, void* buffer, std::size_t bytes) {
  auto* r = static_cast<Reader*>(reader);
  Mp3Decoder& d = *r->decoder;
  const std::size_t budgetLeft = d.ReadBudget() - std::min(d.ReadBudget(), d.bytesRead_);
  const std::size_t n = std::min({bytes, d.file_.size() - r->pos, budgetLeft});
  if (n == 0) return 0;
  std::memcpy(buffer, d.file_.data() + r->pos, n);
  r->pos += n;
  d.file_.Release(r->pos);  // the decoder keeps what it has read
  d.bytesRead_ += n;
  return static_cast<long>(n);
}

long Mp3Decoder::SeekCallback(void* reader, long offset, int whence) {
  auto* r = static_cast<Reader*>(reader);
  // The decoder sees the file from `base` on.
  const long start = static_cast<long>(r->base);
  const long size = static_cast<long>(r->decoder->file_.size());
  const long origin = whence == SEEK_CUR ? static_cast<long>(r->pos) : whence == SEEK_END ? size : start;
  const long target = origin + offset;
  if (target < start || target > size) return -1;
  r->pos = static_cast<std::size_t>(target);
  return target - start;
}

// `rate` 0 accepts every rate the decoder knows; mono always comes out as
// stereo.
Mp3Decoder::Handle Mp3Decoder::OpenHandle(Reader& reader, long rate, long resyncLimit) {
  Handle handle(mpg123_new(nullptr, nullptr));
  if (!handle) return nullptr;
  mpg123_handle* h = handle.get();
  mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_STEREO, 0);
  mpg123_param(h, MPG123_RESYNC_LIMIT, resyncLimit, 0);
  mpg123_format_none(h);
  if (rate != 0) {
    mpg123_format(h, rate, MPG123_STEREO, MPG123_ENC_FLOAT_32);
  } else {
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) mpg123_format(h, rates[i], MPG123_STEREO, MPG123_ENC_FLOAT_32);
  }
  if (mpg123_replace_reader_handle(h, &ReadCallback, &SeekCallback, nullptr) != MPG123_OK ||
      mpg123_open_handle(h, &reader) != MPG123_OK)
    return nullptr;
  return handle;
}

int Mp3Decoder::Open(MusicFile file, long mixRate) {
  file_ = std::move(file);
  mixRate_ = mixRate;
  bytesRead_ = 0;
  // The scan runs on a handle of its own: a scanned length that disagrees
  // with the encoder's info frame (frames lost to damage) would make the
  // decoder drop the delay and padding it trims. It walks damage to the end.
  Reader scanReader{this, 0, 0};
  Handle scan = OpenHandle(scanReader, 0, -1);
  if (!scan) return FMOD_ERR_MEMORY;
  int channels = 0, encoding = 0;
  mpg123_frameinfo2 info{};
  if (mpg123_scan(scan.get()) != MPG123_OK || mpg123_framelength(scan.get()) <= 0 ||
      mpg123_getformat(scan.get(), &sourceRate_, &channels, &encoding) != MPG123_OK || channels != kChannels ||
      encoding != MPG123_ENC_FLOAT_32 || mpg123_info2(scan.get(), &info) != MPG123_OK)
    return FMOD_ERR_FILE_FORMAT;
  layer_ = info.layer;
  samplesPerFrame_ = std::max(1, mpg123_spf(scan.get()));
  converter_.reset();
  if (sourceRate_ != mixRate_) {
    converter_ = RateConverter::Make(sourceRate_, mixRate_);
    if (!converter_) return FMOD_ERR_FILE_FORMAT;
  }
  return Rewind() ? 0 : FMOD_ERR_MEMORY;
}

bool Mp3Decoder::Rewind() {
  lastFramePos_ = -1;
  lastFrameBytes_ = 0;
  resumedAt_ = 0;
  bytesRead_ = 0;
  sourceEnded_ = false;
  if (converter_) converter_->Reset();
  reader_ = Reader{this, 0, 0};
  handle_ = OpenHandle(reader_, sourceRate_, kResyncLimitBytes);
  return handle_ != nullptr;
}

bool Mp3Decoder::IsStreamHeader(std::size_t at) const {
  StreamKey key;
  return at + 4 <= file_.size() && ReadFrameHeader(file_.data() + at, key) && key.rate == sourceRate_ &&
         key.layer == layer_;
}

// The decoder gives up on damage longer than its resynchronisation limit, or
// on frame headers of another format. Decoding then starts afresh at the next
// header of this stream's layer and rate after the last good frame (or after
// the last attempt), with the stream's timing kept by AppendSilenceForGap;
// false when no header is left or the pass has used its read budget.
bool Mp3Decoder::Resynchronise() {
  if (bytesRead_ >= ReadBudget() || (cancel_ && cancel_->load())) return false;
  const long lastGoodEnd = lastFramePos_ >= 0 ? lastFramePos_ + lastFrameBytes_ : 0;
  std::size_t from = std::max<std::size_t>(std::size_t(lastGoodEnd), resumedAt_ + 1);
  while (from + 4 <= file_.size() && !IsStreamHeader(from)) ++from;
  if (from + 4 > file_.size()) return false;
  resumedAt_ = from;
  reader_ = Reader{this, from, from};
  handle_ = OpenHandle(reader_, sourceRate_, kResyncLimitBytes);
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

bool Mp3Decoder::DecodeSourceFrame(std::vector<float>& out) {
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

bool Mp3Decoder::DecodeFrame(std::vector<float>& out) {
  if (!converter_) return DecodeSourceFrame(out);
  for (;;) {
    if (sourceEnded_) return converter_->Take(out);
    sourceSamples_.clear();
    if (DecodeSourceFrame(sourceSamples_)) {
      converter_->Put(sourceSamples_);
    } else {
      converter_->Finish();
      sourceEnded_ = true;
    }
    if (converter_->Take(out)) return true;
  }
}

}  // namespace zek::sound
