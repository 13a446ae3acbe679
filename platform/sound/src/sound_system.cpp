/*
 * Opens streams, mixes the playing ones whenever the output asks for frames, and counts the frames
 * delivered as its clock. Init must succeed before streams can be opened or played. `streams_`
 * owns each stream while `playing_` holds plain pointers to those being mixed, so a stream leaves
 * `playing_` under `mixLock_` before it is stopped or destroyed. Render sums what each stream has
 * decoded, clamps the sum, hands it to the spectrum and then advances the clock.
 */
#include "sound_system.h"

#include <fmod.h>

#include <algorithm>

namespace zek::sound {
namespace {

// About 23 ms at 44100 Hz: the spectrum's window, and little enough queued at
// the device that a stream is heard right after it is started.
constexpr std::size_t kBufferFrames = 1024;
constexpr int kMaxChannels = 1024;

class VirtualOutput final : public Output {
 public:
  bool Open(int, std::size_t, RenderFunction render) override {
    render_ = std::move(render);
    return true;
  }
  void Close() override { render_ = nullptr; }
  void Advance(float* frames, std::size_t count) { render_(frames, count); }

 private:
  RenderFunction render_;
};

}  // namespace

SoundSystem& SoundSystem::Instance() {
  // Never destroyed: objects of the host may still close streams while the
  // program's statics are torn down.
  static SoundSystem* instance = new SoundSystem();
  return *instance;
}

bool SoundSystem::SetOutputType(int type) {
  if (initialised_) return Fail(FMOD_ERR_BUSY, false);
  if (type < FSOUND_OUTPUT_NOSOUND) return Fail(FMOD_ERR_INVALID_PARAM, false);
  // Every device output type plays through the one SDL output.
  return true;
}

bool SoundSystem::Init(int mixRate, int softwareChannels) {
  if (initialised_) return Fail(FMOD_ERR_BUSY, false);
  if (mixRate < 4000 || mixRate > 192000 || softwareChannels < 0 || softwareChannels > kMaxChannels)
    return Fail(FMOD_ERR_INVALID_PARAM, false);
  output_ = virtualOutput_ ? std::unique_ptr<Output>(new VirtualOutput()) : MakeSdlOutput();
  mixRate_ = mixRate;
  channels_ = softwareChannels;
  position_.store(0);
  spectrum_.Reset();
  mixScratch_.assign(kBufferFrames * 2, 0.0f);
  // The output may call Render before Open returns, so the clock, spectrum and scratch buffer are
  // set up first.
  if (!output_->Open(mixRate, kBufferFrames, [this](float* f, std::size_t n) { Render(f, n); })) {
    output_.reset();
    return Fail(FMOD_ERR_INIT, false);
  }
  initialised_ = true;
  return true;
}

void SoundSystem::Close() {
  if (!initialised_) return;
  // Once the output is closed no Render can run, which is why the lists below are cleared without
  // the lock, pointers before their owners.
  output_->Close();
  output_.reset();
  playing_.clear();
  streams_.clear();
  spectrumActive_ = false;
  initialised_ = false;
}

Stream* SoundSystem::OpenStream(const char* path) {
  if (!initialised_) return Fail(FMOD_ERR_UNINITIALIZED, nullptr);
  if (!path) return Fail(FMOD_ERR_INVALID_PARAM, nullptr);
  int error = 0;
  std::unique_ptr<Stream> stream = Stream::Open(path, mixRate_, error);
  if (!stream) return Fail(error, nullptr);
  streams_.push_back(std::move(stream));
  return streams_.back().get();
}

bool SoundSystem::IsOpen(const Stream* stream) const {
  // Compares addresses without dereferencing, so a null or already closed handle is refused rather
  // than touched.
  return std::any_of(streams_.begin(), streams_.end(), [stream](const auto& s) { return s.get() == stream; });
}

bool SoundSystem::IsPlaying(const Stream* stream) {
  std::lock_guard lock(mixLock_);
  return std::find(playing_.begin(), playing_.end(), stream) != playing_.end();
}

int SoundSystem::Play(int channel, Stream* stream) {
  if (!initialised_) return Fail(FMOD_ERR_UNINITIALIZED, -1);
  // With no software channels, channel 0 is still accepted. The number is just checked and
  // returned; mixing ignores it.
  if (!IsOpen(stream) || channel < FSOUND_FREE || channel >= std::max(channels_, 1))
    return Fail(FMOD_ERR_INVALID_PARAM, -1);
  stream->started = true;
  // A stream that is already playing carries on and keeps its original playPosition.
  if (!IsPlaying(stream)) {
    stream->PrepareToPlay();  // nothing pulls from it now
    std::lock_guard lock(mixLock_);
    stream->playPosition = position_.load();
    playing_.push_back(stream);
  }
  return channel == FSOUND_FREE ? 0 : channel;
}

void SoundSystem::StopPlaying(Stream* stream) {
  std::lock_guard lock(mixLock_);
  playing_.erase(std::remove(playing_.begin(), playing_.end(), stream), playing_.end());
}

bool SoundSystem::Stop(Stream* stream) {
  if (!IsOpen(stream)) return Fail(FMOD_ERR_INVALID_PARAM, false);
  // Out of the mix first, since Stream::Stop requires that nothing pulls from it.
  StopPlaying(stream);
  stream->started = false;
  stream->Stop();
  return true;
}

bool SoundSystem::CloseStream(Stream* stream) {
  if (!IsOpen(stream)) return Fail(FMOD_ERR_INVALID_PARAM, false);
  StopPlaying(stream);
  streams_.erase(std::find_if(streams_.begin(), streams_.end(), [stream](const auto& s) { return s.get() == stream; }));
  return true;
}

bool SoundSystem::SetSpectrumActive(bool active) {
  if (!initialised_) return Fail(FMOD_ERR_UNINITIALIZED, false);
  spectrumActive_ = active;
  return true;
}

float* SoundSystem::ComputeSpectrum() {
  if (!initialised_) return Fail(FMOD_ERR_UNINITIALIZED, nullptr);
  return spectrumActive_ ? spectrum_.Compute() : silentBins_.data();
}

bool SoundSystem::RenderVirtual(float* frames, std::size_t count) {
  auto* output = dynamic_cast<VirtualOutput*>(output_.get());
  if (!output) return false;
  std::vector<float> discard;
  if (!frames) discard.resize(count * 2), frames = discard.data();
  // Passed on in blocks of at most kBufferFrames, as a device would ask: 2500 frames become 1024,
  // 1024 and 452.
  for (std::size_t done = 0; done < count; done += kBufferFrames)
    output->Advance(frames + done * 2, std::min(kBufferFrames, count - done));
  return true;
}

bool SoundSystem::RewindVirtual() {
  if (!dynamic_cast<VirtualOutput*>(output_.get())) return false;
  std::lock_guard lock(mixLock_);
  // Rebuilt from the `started` flags, so streams that had ended and dropped out of the mix play
  // again, while stopped ones stay silent.
  playing_.clear();
  for (const auto& stream : streams_) {
    if (!stream->started) continue;
    stream->Stop();
    stream->PrepareToPlay();
    stream->playPosition = 0;
    playing_.push_back(stream.get());
  }
  position_.store(0);
  spectrum_.Reset();
  return true;
}

void SoundSystem::Render(float* frames, std::size_t count) {
  std::fill_n(frames, count * 2, 0.0f);
  {
    std::lock_guard lock(mixLock_);
    mixScratch_.resize(std::max(mixScratch_.size(), count * 2));
    for (Stream* stream : playing_) {
      // With the virtual output Pull waits for the decoder, so a short result means the stream
      // ended. A device is not kept waiting: frames not yet decoded stay silent in this buffer.
      const std::size_t got = stream->Pull(mixScratch_.data(), count, virtualOutput_);
      for (std::size_t i = 0; i < got * 2; ++i) frames[i] += mixScratch_[i];
    }
    // Ended streams leave the mix but stay open and `started` until Stop or CloseStream.
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(), [](Stream* s) { return s->Finished(); }),
                   playing_.end());
  }
  // Clamped after summing, so two streams at 0.8 and 0.7 give 1.0 instead of 1.5, and the spectrum
  // sees the clamped signal.
  std::transform(frames, frames + count * 2, frames, [](float s) { return std::clamp(s, -1.0f, 1.0f); });
  spectrum_.Record(frames, count);
  position_.fetch_add(count);
}

}  // namespace zek::sound
