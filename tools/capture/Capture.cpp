#include "tools/capture/Capture.h"

#include <dlfcn.h>
#include <sound_output.h>
#include <win32/clock.h>
#include <win32/entry.h>
#include <win32/message_source.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <optional>

#include "host/DemoManager.h"
#include "host/MainLoop.h"
#include "host/SettingsDialog.h"
#include "host/Transition.h"
#include "tools/capture/GlFloor.h"
#include "tools/capture/PassCounter.h"
#include "tools/capture/Progress.h"
#include "tools/capture/Seek.h"
#include "tools/capture/ThreadCpuTime.h"

namespace capture {

namespace {

std::atomic<bool> g_stopRequested{false};

// The timeline's clock starts at this value (the start time start-up reads).
constexpr DWORD kClockBase = 0;

// The bench draws a floor frame after every this many frames of the show.
constexpr std::uint64_t kFloorEvery = 10;

std::int16_t ToPcm16(float sample) {
  const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
  return static_cast<std::int16_t>(std::lround(scaled));
}

// The state of the run, reached from the seams' plain function pointers.
class Session {
 public:
  Session(const Options& options, std::unique_ptr<FrameSink> sink)
      : options_(options),
        schedule_(options.atMs.empty() ? Schedule::Range(options.rate, options.fromMs, options.toMs)
                                       : Schedule::Moments(options.rate, options.atMs)),
        sink_(std::move(sink)),
        scaler_(options.outputSize),
        progress_(schedule_.Count(), options.bench) {
    result_.renderSize = ResolutionFor(DialogWidthFor(options.outputSize));
  }

  static Session* current;

  CaptureResult Run();

  // The virtual clock: frozen until its first reading (the show's start
  // time), then the time of the frame about to be drawn; it moves on with
  // every Present. Music follows it: before each frame is drawn the output
  // has played exactly the samples up to the frame's time.
  DWORD Clock() {
    if (!started_) {
      started_ = true;
      OnShowStarts();
      return kClockBase;
    }
    const std::uint64_t frame = FrameToDraw();
    if (options_.music) PlayMusicUpTo(options_.rate.SamplesBefore(frame, kSampleRate), nullptr);
    return kClockBase + options_.rate.FrameTimeMs(frame);
  }

  void OnPresent(const ZekPresentedFrame& presented) {
    if (!started_) {  // the loading screen
      if (options_.bench && !queryWhileLoading_) queryWhileLoading_.emplace();
      return;
    }
    startupTimer_.OnFirstFrame(std::chrono::steady_clock::now());
    if (preroll_) {  // drawn for the overlays' history, neither shown nor timed
      if (++*preroll_ == schedule_.Frame(presented_)) preroll_.reset();
      lastPresent_ = std::chrono::steady_clock::now();
      return;
    }
    const auto now = std::chrono::steady_clock::now();
    const std::uint64_t frame = schedule_.Frame(presented_);
    const std::uint32_t timeMs = options_.rate.FrameTimeMs(frame);
    if (options_.bench) {
      const double cpu = ThreadCpuSeconds();
      CountFrame(timeMs, std::chrono::duration<double>(now - lastPresent_).count(), cpu - lastPresentCpu_);
      lastPresent_ = now;
      lastPresentCpu_ = cpu;
      if (!floorBuilt_) BuildFloor();
      if (floor_ && presented_ % kFloorEvery == kFloorEvery - 1) DrawFloorFrame(timeMs);
    }
    TakeSamples(frame);
    EmitPending();
    if (presented.pixels && sink_ && sink_->TakesPictures()) {
      scaler_.Convert(presented.pixels, Size{int(presented.width), int(presented.height)}, int(presented.pitch),
                      pending_.rgb);
    }
    pending_.frame = frame;
    pending_.timeMs = timeMs;
    const auto count = schedule_.Count();
    hasPending_ = count != 0u;  // an empty share draws one frame and writes none
    ++presented_;
    progress_.Update(presented_, timeMs);
    if ((count && presented_ >= *count) || g_stopRequested || failed_) {
      stoppedByUs_ = true;
      PostQuitMessage(0);
    }
  }

  void AnswerDialog(HWND dialog) {
    // As a user would: full screen at the chosen resolution, music as asked.
    const int width = DialogWidthFor(options_.outputSize);
    const int resolution = width == 1024 ? kIdResolution1024 : width == 800 ? kIdResolution800 : kIdResolution640;
    if (IsDlgButtonChecked(dialog, kIdWindowed) == BST_CHECKED) Click(dialog, kIdWindowed);
    Click(dialog, resolution);
    if ((IsDlgButtonChecked(dialog, kIdNoMusic) == BST_CHECKED) == options_.music) Click(dialog, kIdNoMusic);
    Click(dialog, IDOK);
  }

  int ReportMessage(LPCSTR text, LPCSTR caption) {
    // MessageBoxA has already written the text to stderr.
    if (startupMessage_.empty()) startupMessage_ = std::string(caption) + ": " + text;
    return IDOK;
  }

 private:
  struct PendingFrame {
    std::uint64_t frame = 0;
    std::uint32_t timeMs = 0;
    std::vector<std::uint8_t> rgb;
    std::vector<std::int16_t> samples;
  };

  // The frame the show draws next. A jump (the first frame, or the next of
  // single moments) seeks the timeline and draws a few frames before the
  // asked one first, so that a frame does not depend on where the run started.
  std::uint64_t FrameToDraw() {
    const std::uint64_t target = schedule_.Frame(presented_);
    const bool jump = !preroll_ && (!lastDrawn_ || (target != *lastDrawn_ && target != *lastDrawn_ + 1));
    if (jump) {
      if (const std::uint64_t first = PrerollStart(target); first < target) preroll_ = first;
      g_demoManager.Seek(options_.rate.FrameTimeMs(preroll_.value_or(target)));
    }
    lastDrawn_ = preroll_.value_or(target);
    return *lastDrawn_;
  }

  static void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

  void OnShowStarts() {
    lastPresent_ = std::chrono::steady_clock::now();
    lastPresentCpu_ = ThreadCpuSeconds();
    startupTimer_.OnShowStarts(lastPresent_);
    DWORD showEndMs = 0;
    for (const auto& t : g_demoManager.Transitions()) {
      result_.sections.push_back({t->name, t->startMs, t->endMs});
      showEndMs = std::max(showEndMs, t->endMs);
    }
    const std::uint64_t last = options_.rate.FrameShownAt(showEndMs);
    if (options_.shares > 1) {
      schedule_ = schedule_.Share(options_.share, options_.shares, last);
      progress_.SetTotal(*schedule_.Count());
    }
    const std::uint64_t first = schedule_.Frame(0);
    if (!schedule_.Count() && last >= first) progress_.SetTotal(last - first + 1);
    if (options_.bench) {
      queryWhileLoading_.reset();
      passCounter_.emplace(result_.renderSize);
    }
  }

  // After the show's first frame, so that the floor's own set-up (its
  // shaders are compiled at its first draw) counts neither in the start-up
  // nor in a frame; the next frame is timed from its end.
  void BuildFloor() {
    floorBuilt_ = true;
    floor_.emplace(result_.renderSize);
    if (!floor_->Usable()) floor_.reset();
    lastPresent_ = std::chrono::steady_clock::now();
    lastPresentCpu_ = ThreadCpuSeconds();
  }

  // The bench's record of a frame; its counts arrive a few frames later.
  void CountFrame(std::uint32_t timeMs, double seconds, double cpuSeconds) {
    const auto kind = afterFloor_ ? FrameTiming::Kind::AfterFloor : FrameTiming::Kind::Show;
    afterFloor_ = false;
    showFrames_.push_back(result_.timings.size());
    result_.timings.push_back({timeMs, seconds, cpuSeconds, -1.0, -1.0, kind});
    if (!passCounter_) return;
    if (const auto counted = passCounter_->Present(); counted && counted->frame < showFrames_.size()) {
      FrameTiming& f = result_.timings[showFrames_[counted->frame]];
      f.passes = counted->passes;
      f.triangles = counted->triangles;
      lastCount_ = counted;
    }
  }

  // A floor frame with the work of the latest counted show frame, timed
  // apart; the show frame after it is timed from its end but starts with
  // nothing of its predecessor left to rasterise, so it is marked.
  void DrawFloorFrame(std::uint32_t timeMs) {
    if (!lastCount_) return;
    const GlFloor::Timing t = floor_->Frame(lastCount_->triangles, lastCount_->passes);
    result_.timings.push_back(
        {timeMs, t.seconds, t.cpuSeconds, lastCount_->passes, lastCount_->triangles, FrameTiming::Kind::Floor});
    afterFloor_ = true;
    lastPresent_ = std::chrono::steady_clock::now();
    lastPresentCpu_ = ThreadCpuSeconds();
  }

  // Advances the virtual output to `samples` since the stream started,
  // keeping what it plays in `out` when given.
  // A second at a time, so that a start far into the show (--from) does not
  // hold all the samples skipped on the way at once.
  void PlayMusicUpTo(std::uint64_t samples, std::vector<std::int16_t>* out) {
    while (played_ < samples) {
      const std::size_t count = std::size_t(std::min<std::uint64_t>(samples - played_, kSampleRate));
      mixed_.assign(count * kChannels, 0.0f);
      zek::sound::RenderVirtualOutput(mixed_.data(), count);
      played_ += count;
      if (out)
        for (float s : mixed_) out->push_back(ToPcm16(s));
    }
  }

  // The samples that play while `frame` is on screen; silence without music.
  void TakeSamples(std::uint64_t frame) {
    next_.clear();
    const std::uint64_t begin = options_.rate.SamplesBefore(frame, kSampleRate);
    const std::uint64_t end = options_.rate.SamplesBefore(frame + 1, kSampleRate);
    if (options_.music) {
      PlayMusicUpTo(begin, nullptr);
      PlayMusicUpTo(end, &next_);
    } else {
      next_.assign(std::size_t(end - begin) * kChannels, 0);
    }
  }

  // Frames go out one present late: the frame in which the show reports its
  // end draws nothing new and is not part of the capture.
  void EmitPending() {
    if (hasPending_ && !failed_) {
      if (sink_ && !sink_->Write(pending_.frame, pending_.rgb, pending_.samples)) failed_ = true;
      else {
        ++result_.framesWritten;
        result_.lastFrameMs = pending_.timeMs;
      }
    }
    hasPending_ = false;
    pending_.samples.swap(next_);
  }

  const Options& options_;
  Schedule schedule_;
  std::unique_ptr<FrameSink> sink_;
  FrameScaler scaler_;
  Progress progress_;
  CaptureResult result_;
  std::optional<SampleQueryWhileLoading> queryWhileLoading_;
  std::optional<PassCounter> passCounter_;
  std::optional<GlFloor> floor_;
  bool floorBuilt_ = false;
  std::optional<PassCounter::Count> lastCount_;
  std::vector<std::size_t> showFrames_;  // where each show frame's timing is
  bool afterFloor_ = false;
  double lastPresentCpu_ = 0.0;

  bool started_ = false;
  bool stoppedByUs_ = false;
  bool failed_ = false;
  std::string startupMessage_;
  std::uint64_t presented_ = 0;
  std::optional<std::uint64_t> lastDrawn_;  // the frame the clock last gave
  std::optional<std::uint64_t> preroll_;    // the unseen frame being drawn before a jump's
  std::uint64_t played_ = 0;  // samples since the stream started
  std::vector<float> mixed_;
  std::vector<std::int16_t> next_;
  PendingFrame pending_;
  bool hasPending_ = false;
  StartupTimer startupTimer_;
  std::chrono::steady_clock::time_point lastPresent_;
};

Session* Session::current = nullptr;

DWORD VirtualClock() { return Session::current->Clock(); }
void PresentHook(const ZekPresentedFrame* frame, void*) { Session::current->OnPresent(*frame); }
void DialogDriver(HWND dialog) { Session::current->AnswerDialog(dialog); }
BOOL NoInput(MSG*) { return FALSE; }
int MessageBoxHook(HWND, LPCSTR text, LPCSTR caption, UINT) { return Session::current->ReportMessage(text, caption); }

CaptureResult Session::Run() {
  current = this;
  ZekSetClockSource(&VirtualClock);
  ZekSetDialogDriver(&DialogDriver);
  ZekSetMessageSource(&NoInput);
  ZekSetMessageBoxHook(&MessageBoxHook);
  ZekSetPresentHook(&PresentHook, this, sink_ && sink_->TakesPictures() ? TRUE : FALSE);
  zek::sound::UseVirtualOutput(true);
  g_showDebugText = options_.debugText;

  // The program's module handle, as the layer's own entry point makes it.
  char noCommandLine[] = "";
  result_.exitCode = WinMain(static_cast<HINSTANCE>(dlopen(nullptr, RTLD_LAZY)), nullptr, noCommandLine,
                             SW_SHOWNORMAL);

  ZekSetPresentHook(nullptr, nullptr, FALSE);
  ZekSetClockSource(nullptr);
  progress_.Done();
  result_.showEnded = started_ && !stoppedByUs_;
  if (stoppedByUs_) EmitPending();  // the last frame asked for
  if (sink_ && !sink_->Finish()) failed_ = true;
  if (failed_) {
    std::fprintf(stderr, "capture: %s\n", sink_->error().c_str());
    result_.exitCode = 1;
  } else if (!started_) {
    std::fprintf(stderr, "capture: the show did not start%s%s\n", startupMessage_.empty() ? "" : ": ",
                 startupMessage_.c_str());
    result_.exitCode = 1;
  }
  result_.startup = startupTimer_.Split();
  current = nullptr;
  return result_;
}

std::unique_ptr<FrameSink> MakeSink(const Options& o) {
  if (o.bench) return nullptr;
  switch (o.format) {
    case OutputFormat::Png:
      return MakePngSink(o.out, o.atMs.empty(), o.outputSize);
    case OutputFormat::Wav:
      return MakeWavSink(o.out);
    case OutputFormat::Mkv:
    case OutputFormat::Mp4:
      break;
  }
  const auto rangeStart = o.shares > 1 ? std::optional<std::uint64_t>(o.rate.FirstFrameAtOrAfter(o.fromMs)) : std::nullopt;
  return MakeFfmpegSink(o.out, o.format, o.outputSize, o.rate, rangeStart);
}

}  // namespace

void RequestStop() { g_stopRequested = true; }

CaptureResult RunCapture(const Options& options) {
  Session session(options, MakeSink(options));
  return session.Run();
}

}  // namespace capture
