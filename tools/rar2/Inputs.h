// Collects the files to pack from the command line's paths.
#pragma once

#include <string>
#include <vector>

#include "tools/rar2/ArchiveWriter.h"

namespace rar {

// A directory contributes every regular file below it, named by its path
// relative to that directory; a file is named by its file name. Names use
// `\` and come sorted per directory argument. Times are the files' own, or
// SOURCE_DATE_EPOCH when that is set (for reproducible archives). The file
// `skip` (the archive being written, from an earlier run) is left out. On
// failure returns false with a message in `error`.
bool CollectInputs(const std::vector<std::string>& paths, std::vector<ArchiveInput>& inputs, std::string& error,
                   const std::string& skip = {});

// An empty string when no two names would be taken for one another by the
// reader's lookup (case folded, `\`, `/` and `_` alike); else a message.
std::string CheckDistinctNames(const std::vector<ArchiveInput>& inputs);

}  // namespace rar
