// Video files by the ffmpeg program: raw RGB frames on its standard input,
// raw 16-bit stereo samples on descriptor 3, written without blocking so that
// ffmpeg may read the two in any order.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tools/capture/FrameSink.h"

extern char** environ;

namespace capture {

namespace {

// One pipe to the child: the bytes not yet taken.
struct Pipe {
  int fd = -1;
  std::vector<std::uint8_t> pending;
  std::size_t offset = 0;
  std::size_t Left() const { return pending.size() - offset; }
  void Append(const void* data, std::size_t bytes) {
    if (offset == pending.size() || offset > (std::size_t(1) << 20)) {
      pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(offset));
      offset = 0;
    }
    const auto* p = static_cast<const std::uint8_t*>(data);
    pending.insert(pending.end(), p, p + bytes);
  }
};

std::vector<std::string> FfmpegArguments(const std::string& file, OutputFormat format, Size size,
                                         const FrameRate& rate) {
  std::vector<std::string> a = {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y",
                                "-f", "rawvideo", "-pixel_format", "rgb24",
                                "-video_size", std::to_string(size.width) + "x" + std::to_string(size.height),
                                "-framerate", std::to_string(rate.numerator) + "/" + std::to_string(rate.denominator),
                                "-thread_queue_size", "64", "-i", "pipe:0",
                                "-f", "s16le", "-ar", std::to_string(kSampleRate), "-ac", std::to_string(kChannels),
                                "-thread_queue_size", "1024", "-i", "pipe:3", "-map", "0:v", "-map", "1:a"};
  const std::vector<std::string> codecs =
      format == OutputFormat::Mkv
          ? std::vector<std::string>{"-c:v", "ffv1", "-level", "3", "-c:a", "pcm_s16le"}
          : std::vector<std::string>{"-c:v", "libx264", "-preset", "medium", "-crf", "18", "-pix_fmt", "yuv420p",
                                     "-c:a", "aac", "-b:a", "192k", "-movflags", "+faststart"};
  a.insert(a.end(), codecs.begin(), codecs.end());
  a.push_back(file);
  return a;
}

class FfmpegSink final : public FrameSink {
 public:
  FfmpegSink(std::string file, OutputFormat format, Size size, FrameRate rate)
      : file_(std::move(file)), format_(format), size_(size), rate_(rate) {}
  ~FfmpegSink() override { Finish(); }

  bool Write(std::uint64_t, const std::vector<std::uint8_t>& rgb, std::span<const std::int16_t> samples) override {
    if (child_ < 0 && !Start()) return false;
    audio_.Append(samples.data(), samples.size_bytes());
    video_.Append(rgb.data(), rgb.size());
    // The frame must be taken before the next one is made; samples may wait.
    return Pump(false);
  }

  bool Finish() override {
    if (child_ < 0) return error_.empty();
    const bool written = Pump(true);
    for (Pipe* p : {&video_, &audio_}) {
      if (p->fd >= 0) close(p->fd);
      p->fd = -1;
    }
    int status = 0;
    while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    if (!written) return false;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Fail("ffmpeg could not write " + file_);
    return true;
  }

 private:
  bool Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  bool Start() {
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
    const std::vector<std::string> arguments = FfmpegArguments(file_, format_, size_, rate_);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "ffmpeg", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(videoPipe[0]);
    close(audioPipe[0]);
    video_.fd = videoPipe[1];
    audio_.fd = audioPipe[1];
    if (spawned != 0) {
      close(video_.fd);
      close(audio_.fd);
      video_.fd = audio_.fd = -1;
      return Fail(std::string("cannot start ffmpeg: ") + std::strerror(spawned));
    }
    child_ = pid;
    for (const Pipe* p : {&video_, &audio_}) fcntl(p->fd, F_SETFL, fcntl(p->fd, F_GETFL) | O_NONBLOCK);
    return true;
  }

  // Writes until the video is taken (and, with `all`, the samples too).
  bool Pump(bool all) {
    while (video_.Left() > 0 || (all && audio_.Left() > 0)) {
      pollfd fds[2];
      Pipe* pipes[2];
      nfds_t n = 0;
      for (Pipe* p : {&video_, &audio_}) {
        if (p->fd < 0 || p->Left() == 0) continue;
        fds[n] = {p->fd, POLLOUT, 0};
        pipes[n++] = p;
      }
      if (n == 0) break;
      if (poll(fds, n, 1000) < 0 && errno != EINTR) return Fail("lost the pipe to ffmpeg");
      for (nfds_t i = 0; i < n; ++i) {
        if (fds[i].revents & (POLLERR | POLLHUP)) return Fail("ffmpeg stopped reading (see its message above)");
        if (!(fds[i].revents & POLLOUT)) continue;
        Pipe& p = *pipes[i];
        const ssize_t written = write(p.fd, p.pending.data() + p.offset, p.Left());
        if (written > 0) p.offset += std::size_t(written);
        else if (written < 0 && errno != EAGAIN && errno != EINTR) return Fail("ffmpeg stopped reading");
      }
    }
    return true;
  }

  std::string file_;
  OutputFormat format_;
  Size size_;
  FrameRate rate_;
  pid_t child_ = -1;
  Pipe video_, audio_;
};

}  // namespace

std::unique_ptr<FrameSink> MakeFfmpegSink(const std::string& file, OutputFormat format, Size size,
                                          const FrameRate& rate) {
  return std::make_unique<FfmpegSink>(file, format, size, rate);
}

}  // namespace capture
