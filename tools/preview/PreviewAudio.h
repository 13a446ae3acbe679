// The preview's sound: the music runs on the sound layer's virtual output,
// moved to the sample of the time on screen before each frame is drawn (so
// the spectrum is that of the time shown, as in a capture), and what it plays
// at normal speed is queued to the sound device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace preview {

class PreviewAudio {
 public:
  // Opens the default sound device; without one the preview runs silent.
  PreviewAudio();
  ~PreviewAudio();
  PreviewAudio(const PreviewAudio&) = delete;
  PreviewAudio& operator=(const PreviewAudio&) = delete;

  // Plays the music on to `frame` (stereo frames since it started); nothing
  // when it is already there. `audible` queues what it plays to the device.
  void PlayTo(std::uint64_t frame, bool audible);
  // Moves the music to `frame` unheard, from its start when it is past it.
  void SeekTo(std::uint64_t frame);
  // Drops what the device has queued and not yet played.
  void Silence();
  // Why there is no sound, or empty.
  const std::string& problem() const { return problem_; }

 private:
  unsigned device_ = 0;
  std::uint64_t played_ = 0;
  std::vector<float> mixed_;
  std::string problem_;
};

}  // namespace preview
