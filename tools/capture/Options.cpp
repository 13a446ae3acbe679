/*
 * Turns the command line into an Options value or a single error message, and picks the show's
 * render size for an output size. ParseOptions handles the plain flags itself and passes each
 * other name with its following argument to ApplyValue, which relies on the small parsers for the
 * value. Checks that involve several options, and the default output name, wait until every
 * argument is read, so the order of options does not matter. A repeated option overrides its
 * earlier value.
 */
#include "tools/capture/Options.h"

#include <charconv>
#include <string_view>

namespace capture {

// The bracketed defaults for format, size and music repeat the initialisers in Options, and the
// one for --out repeats the name chosen in ParseOptions; change them together.
const char* const kUsage =
    "usage: capture [options]   (run in the folder with zek_as.dat, the music and dll/)\n"
    "  --format png|wav|mkv|mp4  numbered PNG frames and soundtrack.wav, the WAV alone,\n"
    "                            FFV1+PCM Matroska, or H.264+AAC MP4 (by ffmpeg)   [png]\n"
    "  --out PATH                folder (png) or file                           [capture]\n"
    "  --size WxH                output size; the show renders at 640x480, 800x600 or\n"
    "                            1024x768 and is scaled with black bars           [640x480]\n"
    "  --fps N or N/D            frame rate, e.g. 60000/1001                          [60]\n"
    "  --from MS, --to MS        the range of timeline times             [0, the show's end]\n"
    "  --at MS,MS,...            single frames instead of a range\n"
    "  --share K/N               only the K-th of N equal, contiguous parts of the range;\n"
    "                            the parts' files join into the file of the whole range\n"
    "  --music on|off            the settings dialog's music choice                   [on]\n"
    "  --debug-text              show the time/fps line\n"
    "  --bench                   time every section as fast as possible, write nothing\n"
    "  --memory                  then the peak memory, beside a bare OpenGL program's\n"
    "  --bare-opengl             (alone) that bare program: one triangle, full screen,\n"
    "                            prints its peak resident memory\n";

// Accepts decimal digits and nothing else: from_chars takes no leading space or sign here, the
// check on `end` refuses a tail as in "12ms", and a number above 4294967295 comes back as an
// error. Sizes and shares are parsed with it too.
std::optional<std::uint32_t> ParseMs(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Splits at the first 'x', so in "640x480x2" the second part is "480x2", which ParseMs refuses.
// The range is checked before the conversion to int, which therefore cannot overflow.
std::optional<Size> ParseSize(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = ParseMs(text.substr(0, x)), h = ParseMs(text.substr(x + 1));
  if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) return std::nullopt;
  return Size{int(*w), int(*h)};
}

namespace {

// Takes one item per turn: "100,250" gives 100, then 250. An empty item, as in "100,,250", fails
// in ParseMs.
std::optional<std::vector<std::uint32_t>> ParseTimes(std::string_view text) {
  std::vector<std::uint32_t> times;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const auto ms = ParseMs(text.substr(0, comma));
    if (!ms || (!times.empty() && *ms <= times.back())) return std::nullopt;  // ascending, no repeats
    times.push_back(*ms);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  if (times.empty()) return std::nullopt;
  return times;
}

// "K/N" with 1 <= K <= N <= 1000.
bool ParseShare(std::string_view text, Options& o) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  const auto k = ParseMs(text.substr(0, slash)), n = ParseMs(text.substr(slash + 1));
  // k >= 1 and k <= n together rule out n = 0. Options is written only after every check, so a bad
  // value changes nothing.
  if (!k || !n || *k < 1 || *k > *n || *n > 1000) return false;
  o.share = *k;
  o.shares = *n;
  return true;
}

std::optional<OutputFormat> ParseFormat(std::string_view text) {
  if (text == "png") return OutputFormat::Png;
  if (text == "wav") return OutputFormat::Wav;
  if (text == "mkv") return OutputFormat::Mkv;
  if (text == "mp4") return OutputFormat::Mp4;
  return std::nullopt;
}

// One option with a value; false with `error` set when the value is bad.
bool ApplyValue(Options& o, std::string_view name, std::string_view value, std::string& error) {
  bool ok = true;
  if (name == "--size") {
    const auto size = ParseSize(value);
    // The assignment inside the condition is intended: it records the outcome for the message
    // below and guards the dereference, so a bad value leaves the default in place.
    if ((ok = size.has_value())) o.outputSize = *size;
  } else if (name == "--fps") {
    const auto rate = FrameRate::Parse(value);
    if ((ok = rate.has_value())) o.rate = *rate;
  } else if (name == "--from") {
    const auto ms = ParseMs(value);
    if ((ok = ms.has_value())) o.fromMs = *ms;
  } else if (name == "--to") {
    o.toMs = ParseMs(value);
    ok = o.toMs.has_value();
  } else if (name == "--at") {
    const auto times = ParseTimes(value);
    if ((ok = times.has_value())) o.atMs = *times;
  } else if (name == "--share") {
    ok = ParseShare(value, o);
  } else if (name == "--music") {
    ok = value == "on" || value == "off";
    o.music = value == "on";
  } else if (name == "--out") {
    ok = !value.empty();
    o.out = value;
  } else if (name == "--format") {
    const auto format = ParseFormat(value);
    if ((ok = format.has_value())) o.format = *format;
  } else {
    error = "unknown option " + std::string(name);
    return false;
  }
  if (!ok) error = "bad value for " + std::string(name) + ": \"" + std::string(value) + "\"";
  return ok;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  Options o;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view name = arguments[i];
    if (name == "--debug-text") {
      o.debugText = true;
    } else if (name == "--bench") {
      o.bench = true;
    } else if (name == "--memory") {
      o.memory = true;
    } else if (i + 1 >= arguments.size()) {
      // Reached when the last argument is not one of the flags above, so no value can follow it.
      // The leading dashes only decide the wording: "--size" lacks a value, "video" is an unknown
      // argument.
      return {std::nullopt, name.starts_with("--") ? "missing value for " + std::string(name)
                                                     : "unknown argument " + std::string(name)};
    } else if (std::string error; !ApplyValue(o, name, arguments[++i], error)) {
      return {std::nullopt, error};
    }
  }
  if (o.toMs && *o.toMs < o.fromMs) return {std::nullopt, "--to is before --from"};
  // Compares values, not whether the option was given: an explicit "--from 0" equals the default
  // and passes beside --at.
  if (!o.atMs.empty() && (o.fromMs != 0 || o.toMs)) return {std::nullopt, "--at does not go with --from or --to"};
  // Likewise "--share 1/1" means the whole range and goes with anything.
  if (o.shares > 1 && (!o.atMs.empty() || o.bench)) return {std::nullopt, "--share goes with a range, not --at or --bench"};
  // Chosen last because --format may come after every other option.
  if (o.out.empty()) o.out = o.format == OutputFormat::Png ? "capture" : o.format == OutputFormat::Wav ? "capture.wav"
                                                          : o.format == OutputFormat::Mkv ? "capture.mkv"
                                                                                          : "capture.mp4";
  return {o, {}};
}

Size ResolutionFor(int dialogWidth) {
  if (dialogWidth == 800) return {800, 600};
  if (dialogWidth == 1024) return {1024, 768};
  return {640, 480};
}

// Tries the larger width first, so the first fit is the largest. For 1280x720, 1024x768 is too
// high and 800x600 fits, giving 800. An output smaller than 800x600 gets 640, even when 640x480
// does not fit inside it.
int DialogWidthFor(Size output) {
  for (int width : {1024, 800}) {
    const Size r = ResolutionFor(width);
    if (r.width <= output.width && r.height <= output.height) return width;
  }
  return 640;
}

}  // namespace capture
