#include "tools/preview/Preview.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <sound_output.h>
#include <win32/clock.h>
#include <win32/dialog.h>
#include <win32/entry.h>
#include <win32/message_source.h>
#include <win32/sdl_window.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

#include "graphics/BitmapFont.h"
#include "graphics/D3DHandler.h"
#include "host/DemoManager.h"
#include "host/MainLoop.h"
#include "host/SettingsDialog.h"
#include "host/Startup.h"
#include "host/Transition.h"
#include "parts/SharedHostBlock.h"
#include "tools/capture/FrameRate.h"
#include "tools/capture/Seek.h"
#include "tools/preview/DataFolder.h"
#include "tools/preview/PreviewAudio.h"
#include "tools/preview/PreviewClock.h"
#include "tools/preview/StatusLine.h"

namespace preview {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kSampleRate = 44100;
// Seeks land on the frames of a 60 fps capture, and the frames drawn to
// reach them are that capture's frames.
constexpr capture::FrameRate kGrid{60, 1};
// At normal speed the music is played this far ahead of the picture: what
// the device has queued, so that it keeps playing between frames.
constexpr std::uint64_t kAudioLead = 2048;
constexpr D3DCOLOR kStatusColour = 0xFFFFFF40, kProblemColour = 0xFFFF6050;

const std::string kNoProblem;

enum class FrameKind { kFree, kPreroll, kAfterJump };

class Session {
 public:
  Session(const Options& options, const Observer& observer) : options_(options), observer_(observer) {
    if (!options.dataDir.empty()) data_ = std::make_unique<DataFolder>(options.dataDir);
  }

  static Session* current;

  float FramesPerSecond() const { return static_cast<float>(fps_); }

  int Run();

  DWORD Clock() {
    if (!clock_) {
      OnShowStarts();
      return 0;  // the start time
    }
    if (chosenFor_ != presents_) ChooseFrame();
    return drawingMs_;
  }

  void OnPresent(const ZekPresentedFrame& picture) {
    if (!clock_) return;  // the loading screen
    ++presents_;
    const auto now = SteadyClock::now();
    const double seconds = std::chrono::duration<double>(now - lastPresent_).count();
    lastPresent_ = now;
    if (seconds > 0) fps_ = fps_ == 0 ? 1 / seconds : fps_ * 0.9 + 0.1 / seconds;
    if (kind_ != FrameKind::kPreroll && observer_.onFrame)
      observer_.onFrame({picture, drawingMs_, kind_ == FrameKind::kAfterJump, data_ ? data_->problem() : kNoProblem});
  }

  void AnswerDialog(HWND dialog) {
    // A window at the resolution that fits the asked size, with music. In a
    // window the dialog keeps the width it had, so it is set beforehand.
    g_screenWidth = capture::DialogWidthFor(options_.windowSize);
    if (IsDlgButtonChecked(dialog, kIdWindowed) != BST_CHECKED) Click(dialog, kIdWindowed);
    if (IsDlgButtonChecked(dialog, kIdNoMusic) == BST_CHECKED) Click(dialog, kIdNoMusic);
    Click(dialog, IDOK);
  }

  BOOL Input(MSG*) {
    for (SDL_Event event; SDL_PollEvent(&event);) {
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
        PostQuitMessage(0);
      if (event.type == SDL_KEYDOWN) OnKey(event.key.keysym.sym);
    }
    return FALSE;
  }

  void DrawStatus(const MainLoopServices& services) {
    if (!observer_.statusLine || !clock_ || !services.font) return;
    IDirect3DDevice8* device = services.deviceManager->device;
    // Lines start below the show's own three lines when those are shown;
    // leading newlines move down by exactly the font's lines.
    std::string above = g_showDebugText ? "\n\n\n" : "";
    device->BeginScene();
    services.font->DrawString(2.0f, 0.0f, kStatusColour, (above + StatusText(*clock_, fps_)).c_str(), 0);
    for (const std::string* problem : {&audio_->problem(), data_ ? &data_->problem() : nullptr}) {
      if (!problem || problem->empty()) continue;
      above += "\n";
      services.font->DrawString(2.0f, 0.0f, kProblemColour, (above + *problem).c_str(), 0);
      above.append(std::size_t(std::count(problem->begin(), problem->end(), '\n')), '\n');
    }
    device->EndScene();
  }

 private:
  static void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

  void OnShowStarts() {
    std::vector<Span> spans;
    for (const auto& t : g_demoManager.Transitions()) spans.push_back({t->name, t->startMs, t->endMs});
    clock_.emplace(std::move(spans), kGrid, options_.atMs);
    audio_.emplace();
    lastTick_ = lastPresent_ = SteadyClock::now();
    chosenFor_ = presents_ + 1;  // the first frame is still to be chosen
    if (options_.windowSize != capture::ResolutionFor(g_screenWidth)) ResizeWindow();
  }

  void ResizeWindow() {
    const CD3DHandler* handler = g_globalObject ? g_globalObject->deviceManager : nullptr;
    if (SDL_Window* window = handler ? ZekWindowFromHandle(handler->window) : nullptr)
      SDL_SetWindowSize(window, options_.windowSize.width, options_.windowSize.height);
  }

  void OnKey(SDL_Keycode key) {
    PreviewClock& c = *clock_;
    const double speedBefore = c.Speed();
    switch (key) {
      case SDLK_SPACE: c.TogglePause(); break;
      case SDLK_LEFT: c.SeekBy(-1000); break;
      case SDLK_RIGHT: c.SeekBy(1000); break;
      case SDLK_PAGEUP: c.PreviousStart(); break;
      case SDLK_PAGEDOWN: c.NextStart(); break;
      case SDLK_HOME: c.SeekTo(0); break;
      case SDLK_l: c.ToggleLoop(); break;
      case SDLK_PLUS: case SDLK_EQUALS: case SDLK_KP_PLUS: c.Faster(); break;
      case SDLK_MINUS: case SDLK_KP_MINUS: c.Slower(); break;
      case SDLK_d: g_showDebugText = !g_showDebugText; break;
      case SDLK_ESCAPE: PostQuitMessage(0); break;
      default: return;
    }
    if (c.Paused() || c.Speed() != speedBefore) audio_->Silence();
  }

  // The time of the next frame. After a jump, the timeline is seeked to the
  // frames just before the asked one, which are drawn unseen so that what
  // keeps a history of frames holds what playing to the time leaves.
  void ChooseFrame() {
    chosenFor_ = presents_;
    const auto now = SteadyClock::now();
    const double wallSeconds = std::chrono::duration<double>(now - lastTick_).count();
    lastTick_ = now;
    if (data_) data_->Poll();
    if (kind_ == FrameKind::kPreroll) {
      const std::uint64_t next = preroll_ + 1;
      DrawGridFrame(next, next == target_ ? FrameKind::kAfterJump : FrameKind::kPreroll);
      return;
    }
    clock_->Advance(wallSeconds);
    if (clock_->TakeJump()) {
      target_ = kGrid.FrameShownAt(std::uint64_t(clock_->TimeMs()));
      const std::uint64_t first = capture::PrerollStart(target_);
      g_demoManager.Seek(kGrid.FrameTimeMs(first));
      audio_->Silence();
      audio_->SeekTo(kGrid.SamplesBefore(first, kSampleRate));
      DrawGridFrame(first, first == target_ ? FrameKind::kAfterJump : FrameKind::kPreroll);
      return;
    }
    kind_ = FrameKind::kFree;
    drawingMs_ = DWORD(clock_->TimeMs());
    const bool audible = !clock_->Paused() && clock_->Speed() == 1;
    if (!clock_->Paused()) {
      const auto sample = std::uint64_t(std::llround(clock_->TimeMs() * (kSampleRate / 1000.0)));
      audio_->PlayTo(sample + (audible ? kAudioLead : 0), audible);
    } else {
      SDL_Delay(10);  // nothing moves: no need to draw at full speed
    }
  }

  void DrawGridFrame(std::uint64_t frame, FrameKind kind) {
    kind_ = kind;
    preroll_ = frame;
    drawingMs_ = kGrid.FrameTimeMs(frame);
    audio_->PlayTo(kGrid.SamplesBefore(frame, kSampleRate), false);
  }

  const Options& options_;
  const Observer& observer_;
  std::unique_ptr<DataFolder> data_;
  std::optional<PreviewClock> clock_;
  std::optional<PreviewAudio> audio_;
  std::uint64_t presents_ = 0, chosenFor_ = 0;
  DWORD drawingMs_ = 0;
  FrameKind kind_ = FrameKind::kFree;
  std::uint64_t preroll_ = 0, target_ = 0;
  SteadyClock::time_point lastTick_, lastPresent_;
  double fps_ = 0;
};

Session* Session::current = nullptr;

DWORD ClockSource() { return Session::current->Clock(); }
void PresentHook(const ZekPresentedFrame* frame, void*) { Session::current->OnPresent(*frame); }
void DialogDriver(HWND dialog) { Session::current->AnswerDialog(dialog); }
BOOL InputSource(MSG* message) { return Session::current->Input(message); }
void StatusHook(const MainLoopServices& services, DWORD) { Session::current->DrawStatus(services); }
float DrawingRate() { return Session::current->FramesPerSecond(); }

int Session::Run() {
  current = this;
  ZekSetClockSource(&ClockSource);
  ZekSetDialogDriver(&DialogDriver);
  ZekSetMessageSource(&InputSource);
  ZekSetPresentHook(&PresentHook, this, observer_.wantsPixels ? TRUE : FALSE);
  g_frameOverlayHook = &StatusHook;
  g_frameRateHook = &DrawingRate;
  g_fileLoaderOverride = data_ ? data_->loader() : nullptr;
  zek::sound::UseVirtualOutput(true);

  // The program's module handle, as the layer's own entry point makes it.
  char noCommandLine[] = "";
  const int exitCode = WinMain(static_cast<HINSTANCE>(dlopen(nullptr, RTLD_LAZY)), nullptr, noCommandLine,
                               SW_SHOWNORMAL);

  g_frameOverlayHook = nullptr;
  g_frameRateHook = nullptr;
  g_fileLoaderOverride = nullptr;
  ZekSetPresentHook(nullptr, nullptr, FALSE);
  ZekSetMessageSource(nullptr);
  ZekSetDialogDriver(nullptr);
  ZekSetClockSource(nullptr);
  audio_.reset();
  current = nullptr;
  return clock_ ? exitCode : 1;
}

}  // namespace

int RunPreview(const Options& options, const Observer& observer) {
  Session session(options, observer);
  return session.Run();
}

}  // namespace preview
