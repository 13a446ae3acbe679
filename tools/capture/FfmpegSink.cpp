// Video files by the ffmpeg program: raw RGB frames on its standard input,
// raw 16-bit stereo samples on descriptor 3, each fed by its own writer so
// that ffmpeg may read the two in any order.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tools/capture/FrameSink.h"
#include "tools/capture/PipeWriter.h"

extern char** environ;

namespace capture {

namespace {

// Frames queued for ffmpeg before the capture waits for it.
constexpr std::size_t kQueuedFrames = 16;

// Raw inputs need no probing; without these ffmpeg would wait for seconds
// of samples before it reads the next frame.
std::vector<std::string> FfmpegArguments(const std::string& file, OutputFormat format, Size size,
                                         const FrameRate& rate, std::optional<std::uint64_t> firstFrame) {
  std::vector<std::string> a = {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y",
                                "-f", "rawvideo", "-pixel_format", "rgb24",
                                "-video_size", std::to_string(size.width) + "x" + std::to_string(size.height),
                                "-framerate", std::to_string(rate.numerator) + "/" + std::to_string(rate.denominator),
                                "-thread_queue_size", "64", "-probesize", "32", "-analyzeduration", "0", "-i", "pipe:0",
                                "-f", "s16le", "-ar", std::to_string(kSampleRate), "-ac", std::to_string(kChannels),
                                "-thread_queue_size", "1024", "-probesize", "32", "-analyzeduration", "0", "-i", "pipe:3", "-map", "0:v", "-map", "1:a"};
  // FFV1 version 3 in 12 slices, each protected by a CRC: the slices are
  // coded in parallel (a quarter less time than the default 4 at 640x480),
  // so that the encoder keeps up with the show at every dialog size.
  const std::vector<std::string> codecs =
      format == OutputFormat::Mkv
          ? std::vector<std::string>{"-c:v", "ffv1", "-level", "3", "-slices", "12", "-slicecrc", "1", "-c:a", "pcm_s16le"}
          : std::vector<std::string>{"-c:v", "libx264", "-preset", "medium", "-crf", "18", "-pix_fmt", "yuv420p",
                                     "-c:a", "aac", "-b:a", "192k", "-movflags", "+faststart"};
  a.insert(a.end(), codecs.begin(), codecs.end());
  // A share keeps the timestamps of the whole range (frames and samples
  // counted from the range's first), so that joined shares carry those of
  // one run.
  if (firstFrame && *firstFrame > 0) {
    const std::uint64_t samples = rate.SamplesBefore(*firstFrame, kSampleRate);
    a.insert(a.end(), {"-vf", "setpts=PTS+" + std::to_string(*firstFrame), "-af", "asetpts=PTS+" + std::to_string(samples)});
  }
  a.push_back(file);
  return a;
}

class FfmpegSink final : public FrameSink {
 public:
  FfmpegSink(std::string file, OutputFormat format, Size size, FrameRate rate, std::optional<std::uint64_t> rangeStart)
      : file_(std::move(file)), format_(format), size_(size), rate_(rate), rangeStart_(rangeStart) {}
  ~FfmpegSink() override { Finish(); }

  bool Write(std::uint64_t frame, const std::vector<std::uint8_t>& rgb, std::span<const std::int16_t> samples) override {
    if (child_ < 0 && !Start(frame)) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data());
    if (!audio_->Write(std::vector<std::uint8_t>(bytes, bytes + samples.size_bytes())) || !video_->Write(rgb))
      return Fail("ffmpeg stopped reading (see its message above)");
    return true;
  }

  bool Finish() override {
    if (child_ < 0) return error_.empty();
    // Video first: ffmpeg may be waiting for frames before it takes samples.
    const bool videoWritten = video_->Close();
    const bool audioWritten = audio_->Close();  // closed even when the video failed
    const bool written = videoWritten && audioWritten;
    int status = 0;
    while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    if (!written) return Fail("ffmpeg stopped reading (see its message above)");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Fail("ffmpeg could not write " + file_);
    return true;
  }

 private:
  bool Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  bool Start(std::uint64_t firstFrame) {
    int videoPipe[2], audioPipe[2];
    if (pipe2(videoPipe, O_CLOEXEC) != 0) return Fail("cannot make a pipe to ffmpeg");
    if (pipe2(audioPipe, O_CLOEXEC) != 0) {
      close(videoPipe[0]);
      close(videoPipe[1]);
      return Fail("cannot make a pipe to ffmpeg");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, videoPipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, audioPipe[0], 3);
    // Its own process group: Ctrl+C reaches only the capture, which then
    // ends the streams so that ffmpeg completes the file.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const std::vector<std::string> arguments = FfmpegArguments(
        file_, format_, size_, rate_,
        rangeStart_ ? std::optional<std::uint64_t>(firstFrame - *rangeStart_) : std::nullopt);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "ffmpeg", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(videoPipe[0]);
    close(audioPipe[0]);
    if (spawned != 0) {
      close(videoPipe[1]);
      close(audioPipe[1]);
      return Fail(std::string("cannot start ffmpeg: ") + std::strerror(spawned));
    }
    child_ = pid;
    video_ = std::make_unique<PipeWriter>(videoPipe[1], kQueuedFrames);
    audio_ = std::make_unique<PipeWriter>(audioPipe[1], 0);
    return true;
  }

  std::string file_;
  OutputFormat format_;
  Size size_;
  FrameRate rate_;
  std::optional<std::uint64_t> rangeStart_;
  pid_t child_ = -1;
  std::unique_ptr<PipeWriter> video_, audio_;
};

}  // namespace

std::unique_ptr<FrameSink> MakeFfmpegSink(const std::string& file, OutputFormat format, Size size,
                                          const FrameRate& rate, std::optional<std::uint64_t> rangeStart) {
  return std::make_unique<FfmpegSink>(file, format, size, rate, rangeStart);
}

}  // namespace capture
