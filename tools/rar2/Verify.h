// The packer's self-check: every entry of a written archive, extracted by the
// system's own reader, must give back exactly the bytes that went in.
#pragma once

#include <string>
#include <vector>

#include "tools/rar2/ArchiveWriter.h"

namespace rar {

// An empty string when the archive at `path` lists exactly `inputs` and each
// extracts to its data; else what went wrong.
std::string VerifyArchive(const std::string& path, const std::vector<ArchiveInput>& inputs);

}  // namespace rar
