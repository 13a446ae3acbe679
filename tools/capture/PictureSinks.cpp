// The PNG and WAV sinks.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/capture/FrameSink.h"
#include "tools/capture/WavFile.h"
#include "tools/common/PngFile.h"

namespace capture {

namespace {

// Writes each picture to a numbered file and, if asked, appends its samples to one WAV file beside
// them. The folder and the WAV file are opened by the first Write, so a sink that gets no frames
// creates nothing.
class PngSink final : public FrameSink {
 public:
  PngSink(std::string folder, bool writeSoundtrack, Size size)
      : folder_(std::move(folder)), writeSoundtrack_(writeSoundtrack), size_(size) {}

  bool Write(std::uint64_t index, const std::vector<std::uint8_t>& rgb,
             std::span<const std::int16_t> samples) override {
    if (!opened_ && !Open()) return false;
    char name[32];
    // Six digits keep the names in order when sorted as text: index 42 gives frame_000042.png. A
    // larger index just gets longer, and even 20 digits fit the buffer with 31 bytes.
    std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(index));
    const std::string path = folder_ + "/" + name;
    if (!tools::WritePng(path, size_.width, size_.height, rgb)) return Fail("cannot write " + path);
    if (writeSoundtrack_ && !wav_.Append(samples)) return Fail("cannot write " + SoundtrackPath());
    return true;
  }
  // WavFile::Close succeeds when no file is open, so this also holds without a soundtrack.
  bool Finish() override { return wav_.Close() || Fail("cannot write " + SoundtrackPath()); }

 private:
  std::string SoundtrackPath() const { return folder_ + "/soundtrack.wav"; }
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  bool Open() {
    opened_ = true;
    std::error_code ignored;
    // The error is ignored because the test below decides: a folder that already exists is as good
    // as a new one.
    std::filesystem::create_directories(folder_, ignored);
    if (!std::filesystem::is_directory(folder_)) return Fail("cannot create the folder " + folder_);
    if (writeSoundtrack_ && !wav_.Open(SoundtrackPath(), kSampleRate, kChannels))
      return Fail("cannot write " + SoundtrackPath());
    return true;
  }

  std::string folder_;
  bool writeSoundtrack_;
  bool opened_ = false;
  Size size_;
  WavFile wav_;
};

// Writes the sound alone and ignores the pictures, which TakesPictures tells the caller. The file
// is created by the first Write.
class WavSink final : public FrameSink {
 public:
  explicit WavSink(std::string file) : file_(std::move(file)) {}
  bool Write(std::uint64_t, const std::vector<std::uint8_t>&, std::span<const std::int16_t> samples) override {
    if (!opened_) {
      // Marks the attempt, not its success. After a failed open, later calls still fail, because
      // Append returns false without a file.
      opened_ = true;
      if (!wav_.Open(file_, kSampleRate, kChannels)) return Fail();
    }
    return wav_.Append(samples) || Fail();
  }
  bool Finish() override { return wav_.Close() || Fail(); }
  bool TakesPictures() const override { return false; }

 private:
  bool Fail() {
    error_ = "cannot write " + file_;
    return false;
  }
  std::string file_;
  bool opened_ = false;
  WavFile wav_;
};

}  // namespace

std::unique_ptr<FrameSink> MakePngSink(const std::string& folder, bool writeSoundtrack, Size size) {
  return std::make_unique<PngSink>(folder, writeSoundtrack, size);
}

std::unique_ptr<FrameSink> MakeWavSink(const std::string& file) { return std::make_unique<WavSink>(file); }

}  // namespace capture
