// preview: the show in a window on a clock the user drives: pause, seek,
// jump between transitions, loop one, change the speed; with --data the
// archive's files come from a folder and scenes reload as they are saved.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/preview/Preview.h"
#include "tools/preview/PreviewOptions.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(preview::kUsage, stdout);
    return 0;
  }
  const preview::ParsedOptions parsed = preview::ParseOptions(arguments);
  if (!parsed.options) {
    std::fprintf(stderr, "preview: %s\n%s", parsed.error.c_str(), preview::kUsage);
    return 2;
  }
  return preview::RunPreview(*parsed.options);
}
