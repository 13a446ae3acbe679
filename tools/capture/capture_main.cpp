// capture: renders the show frame by frame at an exact frame rate, to
// pictures or video with a sample-exact soundtrack, or times it (--bench).
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/capture/BenchReport.h"
#include "tools/capture/Capture.h"
#include "tools/capture/MemoryUse.h"
#include "tools/capture/Options.h"

namespace {

void OnInterrupt(int) { capture::RequestStop(); }

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--bare-opengl") return capture::RunBareOpenGl();
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(capture::kUsage, stdout);
    return 0;
  }
  const capture::ParsedOptions parsed = capture::ParseOptions(arguments);
  if (!parsed.options) {
    std::fprintf(stderr, "capture: %s\n%s", parsed.error.c_str(), capture::kUsage);
    return 2;
  }
  // Ctrl+C ends the capture after the current frame, with a complete file.
  struct sigaction action {};
  action.sa_handler = &OnInterrupt;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  const capture::CaptureResult result = capture::RunCapture(*parsed.options);
  if (result.exitCode != 0) return result.exitCode;
  if (parsed.options->bench) {
    capture::PrintBenchReport(result, stdout);
  } else {
    std::printf("%llu frames at %dx%d (rendered at %dx%d), last at %u ms%s\n",
                static_cast<unsigned long long>(result.framesWritten), parsed.options->outputSize.width,
                parsed.options->outputSize.height, result.renderSize.width, result.renderSize.height,
                result.lastFrameMs, result.showEnded ? "; the show ended" : "");
  }
  if (parsed.options->memory) capture::PrintMemoryUse(capture::MeasureMemoryUse(), stdout);
  return 0;
}
