// Where captured frames go: numbered PNG pictures with a WAV soundtrack, the
// WAV alone, or a video file made by the ffmpeg program.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/capture/Options.h"

namespace capture {

constexpr std::uint32_t kSampleRate = 44100;  // the show's mixing rate
constexpr int kChannels = 2;

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Frame `index` as packed RGB at the output size (empty when the sink
  // takes no pictures), with its interleaved 16-bit stereo samples.
  virtual bool Write(std::uint64_t index, const std::vector<std::uint8_t>& rgb,
                     std::span<const std::int16_t> samples) = 0;
  // Completes the output so that it plays; called once, also after Ctrl+C.
  virtual bool Finish() = 0;
  virtual bool TakesPictures() const { return true; }
  // Why the latest call failed.
  const std::string& error() const { return error_; }

 protected:
  std::string error_;
};

// `writeSoundtrack` false: pictures only (single frames).
std::unique_ptr<FrameSink> MakePngSink(const std::string& folder, bool writeSoundtrack, Size size);
std::unique_ptr<FrameSink> MakeWavSink(const std::string& file);
// `rangeStart`: the first frame of the range a share belongs to, whose
// timestamps the share keeps; none for a whole range.
std::unique_ptr<FrameSink> MakeFfmpegSink(const std::string& file, OutputFormat format, Size size,
                                          const FrameRate& rate, std::optional<std::uint64_t> rangeStart);

}  // namespace capture
