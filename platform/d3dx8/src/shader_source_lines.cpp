/*
 * Scans the text once, character by character, with two flags for the kind of comment it is in.
 * Text outside comments gathers in a buffer that is trimmed and stored at each line end.
 */
#include "shader_source_lines.h"

namespace zek {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string Trimmed(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

}  // namespace

std::vector<SourceLine> SplitShaderLines(std::string_view text) {
  std::vector<SourceLine> lines;
  std::string current;
  unsigned number = 1;
  bool inBlockComment = false;
  bool inLineComment = false;
  auto finishLine = [&] {
    std::string trimmed = Trimmed(current);
    if (!trimmed.empty()) lines.push_back({number, std::move(trimmed)});
    current.clear();
    inLineComment = false;
    ++number;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // Tested before the comment states, so lines inside a block comment still count and later line
    // numbers stay right.
    if (c == '\n') {
      finishLine();
    } else if (inBlockComment) {
      if (c == '*' && next == '/') {
        inBlockComment = false;
        ++i;
      }
    } else if (inLineComment) {
      // Skipped up to the end of the line.
    } else if (c == ';' || (c == '/' && next == '/')) {
      inLineComment = true;
    } else if (c == '/' && next == '*') {
      inBlockComment = true;
      current += ' ';  // a comment separates what is on either side
      ++i;
    } else {
      current += c;
    }
  }
  // Stores a last line that has no newline.
  finishLine();
  return lines;
}

}  // namespace zek
