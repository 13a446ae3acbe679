// Splits shader text into numbered lines with their comments removed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zek {

struct SourceLine {
  unsigned number;   // 1-based, as an editor counts
  std::string text;  // without comments, line ending and outer blanks
};

// Lines left empty by comment removal are dropped. An unterminated block
// comment ends the text.
std::vector<SourceLine> SplitShaderLines(std::string_view text);

}  // namespace zek
