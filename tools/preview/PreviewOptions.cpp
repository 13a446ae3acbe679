/*
 * Turns the arguments into an Options, or into a message at the first one that does not fit.
 * Arguments are read as name and value pairs, so an option given twice keeps its last value and
 * options left out keep their defaults.
 */
#include "tools/preview/PreviewOptions.h"

#include <filesystem>

namespace preview {

const char* const kUsage =
    "usage: preview [options]   (run in the folder with zek_as.dat, the music and dll/)\n"
    "  --at MS       start paused at this timeline time                          [0]\n"
    "  --size WxH    window size; the show renders at 640x480, 800x600 or 1024x768,\n"
    "                the largest that fits                                 [640x480]\n"
    "  --data DIR    read the archive's files from DIR (content's data folder or an\n"
    "                extracted archive) and reload a scene when its file changes\n"
    "keys: Space pause/play, Left/Right -1/+1 s, PageUp/PageDown previous/next\n"
    "      transition, Home start, L loop the transition, +/- speed, D time/fps,\n"
    "      Escape quit\n";

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  Options o;
  for (std::size_t i = 0; i < arguments.size(); i += 2) {
    const std::string& name = arguments[i];
    // Tested before the name, so a lone unknown option at the end is reported as missing its
    // value.
    if (i + 1 >= arguments.size()) return {std::nullopt, "missing value for " + name};
    const std::string& value = arguments[i + 1];
    if (name == "--at") {
      const auto ms = capture::ParseMs(value);
      if (!ms) return {std::nullopt, "bad value for --at: \"" + value + "\""};
      o.atMs = *ms;
    } else if (name == "--size") {
      const auto size = capture::ParseSize(value);
      if (!size) return {std::nullopt, "bad value for --size: \"" + value + "\""};
      o.windowSize = *size;
    } else if (name == "--data") {
      std::error_code error;
      // With the error code, a path that cannot be examined is reported like a missing folder
      // instead of throwing.
      if (!std::filesystem::is_directory(value, error)) return {std::nullopt, "--data: no folder " + value};
      // Absolute, so that a later change of working directory does not move it.
      o.dataDir = std::filesystem::absolute(value).string();
    } else {
      return {std::nullopt, "unknown option " + name};
    }
  }
  return {o, {}};
}

}  // namespace preview
