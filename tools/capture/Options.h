// The capture tool's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/capture/FrameRate.h"

namespace capture {

enum class OutputFormat { Png, Wav, Mkv, Mp4 };

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Options {
  Size outputSize{640, 480};
  FrameRate rate;
  std::uint32_t fromMs = 0;
  std::optional<std::uint32_t> toMs;  // none: until the show ends
  std::vector<std::uint32_t> atMs;    // single frames instead of a range
  bool music = true;
  bool debugText = false;
  std::string out;  // folder for png, file otherwise
  OutputFormat format = OutputFormat::Png;
  bool bench = false;
  bool memory = false;  // report peak memory beside a bare OpenGL program's
  // The share'th of `shares` contiguous parts of the range (1 of 1: all of it).
  std::uint32_t share = 1, shares = 1;
};

// The options, or a message saying what is wrong with them.
struct ParsedOptions {
  std::optional<Options> options;
  std::string error;
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

// Values as the options take them: whole milliseconds; "WxH", 16 to 8192 each.
std::optional<std::uint32_t> ParseMs(std::string_view text);
std::optional<Size> ParseSize(std::string_view text);

extern const char* const kUsage;

// The size the show renders at: the settings dialog's width whose start-up
// resolution fits the output best (the largest that fits inside it, else
// 640 by 480).
int DialogWidthFor(Size output);
Size ResolutionFor(int dialogWidth);

}  // namespace capture
