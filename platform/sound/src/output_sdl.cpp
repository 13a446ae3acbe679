// Output on the SDL audio device, in 32-bit float stereo; SDL converts to what
// the device takes.
#include <SDL.h>

#include <cstdio>

#include "output.h"

namespace zek::sound {
namespace {

class SdlOutput final : public Output {
 public:
  ~SdlOutput() override { Close(); }

  bool Open(int mixRate, std::size_t bufferFrames, RenderFunction render) override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "sound: no audio: %s\n", SDL_GetError());
      return false;
    }
    // Stored before the device is opened, because SDL's audio thread calls it through Callback
    // once the device is unpaused.
    render_ = std::move(render);
    SDL_AudioSpec want{};
    want.freq = mixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Zero allowed changes means SDL converts behind the callback, which keeps receiving float
    // stereo at mixRate whatever the hardware runs at.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      std::fprintf(stderr, "sound: no audio device: %s\n", SDL_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Close() override {
    // A nonzero device_ stands for an open device and one hold on the audio subsystem, so a
    // repeated Close, such as the destructor's, does not release either twice.
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 private:
  static void SDLCALL Callback(void* self, Uint8* stream, int bytes) {
    auto* output = static_cast<SdlOutput*>(self);
    // A frame is two floats, 8 bytes, so an 8192-byte buffer asks for 1024 frames.
    output->render_(reinterpret_cast<float*>(stream), std::size_t(bytes) / (2 * sizeof(float)));
  }

  SDL_AudioDeviceID device_ = 0;
  RenderFunction render_;
};

}  // namespace

std::unique_ptr<Output> MakeSdlOutput() { return std::make_unique<SdlOutput>(); }

}  // namespace zek::sound
