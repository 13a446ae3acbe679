// The preview's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/capture/Options.h"

namespace preview {

// Carries the parsed command line to the preview; the defaults stand for options not given.
struct Options {
  std::uint32_t atMs = 0;
  capture::Size windowSize{640, 480};
  std::string dataDir;  // empty: the archive
};

// Either `options` is set or `error` says why not.
struct ParsedOptions {
  std::optional<Options> options;
  std::string error;
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

extern const char* const kUsage;

}  // namespace preview
