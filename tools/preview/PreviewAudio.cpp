/*
 * Renders the music on the virtual output up to a requested frame and, when it should be heard,
 * hands the same samples to SDL's queue. `played_` mirrors the virtual output's position, so
 * rendering and rewinding have to change both together.
 */
#include "tools/preview/PreviewAudio.h"

#include <SDL2/SDL.h>
#include <sound_output.h>

namespace preview {

namespace {

constexpr int kSampleRate = 44100;

}  // namespace

PreviewAudio::PreviewAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    problem_ = std::string("no sound: ") + SDL_GetError();
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    problem_ = std::string("no sound: ") + SDL_GetError();
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

PreviewAudio::~PreviewAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Going back replays from the start: from frame 44100 to 22050 it rewinds, then renders 22050
// frames unheard.
void PreviewAudio::SeekTo(std::uint64_t frame) {
  if (frame < played_) {
    zek::sound::RewindVirtualOutput();
    played_ = 0;
  }
  PlayTo(frame, false);
}

void PreviewAudio::PlayTo(std::uint64_t frame, bool audible) {
  if (frame <= played_) return;
  // Two floats a frame; rendered even without a device, so the music's position still follows.
  mixed_.resize(std::size_t(frame - played_) * 2);
  zek::sound::RenderVirtualOutput(mixed_.data(), std::size_t(frame - played_));
  played_ = frame;
  if (audible && device_ != 0) SDL_QueueAudio(device_, mixed_.data(), Uint32(mixed_.size() * sizeof(float)));
}

void PreviewAudio::Silence() {
  if (device_ != 0) SDL_ClearQueuedAudio(device_);
}

}  // namespace preview
