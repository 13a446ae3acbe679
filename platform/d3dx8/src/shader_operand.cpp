/*
 * Parses one operand from left to right: an optional minus sign, the register name, then the
 * letters after the dot. ParseRegister tries fixed names first, then c[...], then a prefix with a
 * number. It checks spelling alone: whether a register exists in a shader version or may be used
 * in a given place is left to the caller.
 */
#include "shader_operand.h"

#include <charconv>

#include <d3d8.h>

namespace zek {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Whole string as a decimal number below 10000.
std::optional<uint32_t> ParseIndex(std::string_view s) {
  // Four digits at most, so the value cannot overflow. from_chars takes no sign for an unsigned
  // type and the end check refuses leftovers such as "1x".
  if (s.empty() || s.size() > 4) return std::nullopt;
  uint32_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Inside the brackets of c[...]: "a0.x", "a0.x+N", "N+a0.x" or "N".
bool ParseConstantIndex(std::string_view inside, ShaderOperand& op) {
  // The flags let each kind of term appear once, in either order: "4+a0.x" passes, "a0.x+a0.x" and
  // "1+2" do not.
  bool sawAddress = false, sawOffset = false;
  while (!inside.empty()) {
    const size_t plus = inside.find('+');
    const std::string_view term = inside.substr(0, plus);
    if (term == "a0.x" || term == "a0") {
      if (sawAddress) return false;
      sawAddress = true;
    } else if (auto n = ParseIndex(term); n && !sawOffset) {
      op.number = *n;
      sawOffset = true;
    } else {
      return false;
    }
    if (plus == std::string_view::npos) break;
    inside.remove_prefix(plus + 1);
    if (inside.empty()) return false;  // trailing '+'
  }
  // Without an offset the number keeps its default, so c[a0.x] means offset 0. Empty brackets skip
  // the loop and fail on the next line.
  op.relative = sawAddress;
  return sawAddress || sawOffset;
}

struct NamedRegister {
  std::string_view name;
  uint32_t type;
  uint32_t number;
};
constexpr NamedRegister kNamedRegisters[] = {
    {"opos", D3DSPR_RASTOUT, D3DSRO_POSITION},
    {"ofog", D3DSPR_RASTOUT, D3DSRO_FOG},
    {"opts", D3DSPR_RASTOUT, D3DSRO_POINT_SIZE},
    {"a0", D3DSPR_ADDR, 0},
};
struct NumberedRegister {
  std::string_view prefix;
  uint32_t type;
};
// Longer prefixes first, so that "od" is not read as something else.
constexpr NumberedRegister kNumberedRegisters[] = {
    {"od", D3DSPR_ATTROUT}, {"ot", D3DSPR_TEXCRDOUT}, {"r", D3DSPR_TEMP}, {"v", D3DSPR_INPUT}, {"c", D3DSPR_CONST},
};

bool ParseRegister(std::string_view name, ShaderOperand& op) {
  for (const auto& r : kNamedRegisters) {
    if (name == r.name) {
      op.type = r.type;
      op.number = r.number;
      return true;
    }
  }
  if (StartsWith(name, "c[") && name.back() == ']') {
    op.type = D3DSPR_CONST;
    // Starting with "c[" and ending in ']' means at least three characters, so size() - 3 cannot
    // wrap. For "c[4]" it is 1.
    return ParseConstantIndex(name.substr(2, name.size() - 3), op);
  }
  for (const auto& r : kNumberedRegisters) {
    if (StartsWith(name, r.prefix)) {
      auto n = ParseIndex(name.substr(r.prefix.size()));
      // A matching prefix settles the register kind, so a bad number ends the search.
      if (!n) return false;
      op.type = r.type;
      op.number = *n;
      return true;
    }
  }
  return false;
}

// Rewrites the letters in place, and the two alphabets may mix: "xg" becomes "xy". On failure some
// letters may already be changed, which is why the caller quotes the original text in its message.
bool NormaliseComponents(std::string& letters) {
  if (letters.empty() || letters.size() > 4) return false;
  for (char& c : letters) {
    switch (c) {
      case 'x': case 'y': case 'z': case 'w': break;
      case 'r': c = 'x'; break;
      case 'g': c = 'y'; break;
      case 'b': c = 'z'; break;
      case 'a': c = 'w'; break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

std::optional<ShaderOperand> ParseShaderOperand(std::string_view text, std::string& error) {
  ShaderOperand op;
  std::string_view rest = text;
  if (StartsWith(rest, "-")) {
    op.negate = true;
    rest.remove_prefix(1);
  }
  // The component dot is the last one outside the brackets ("c[a0.x].w").
  const size_t bracketEnd = rest.rfind(']');
  // Searching from the bracket skips the dot of a0.x: in "c[a0.x].w" the bracket is at 6 and the
  // dot found at 7.
  const size_t dot = rest.find('.', bracketEnd == std::string_view::npos ? 0 : bracketEnd);
  const std::string_view name = rest.substr(0, dot);
  if (!ParseRegister(name, op)) {
    error = "unknown register \"" + std::string(name) + "\"";
    return std::nullopt;
  }
  if (dot != std::string_view::npos) {
    op.components = std::string(rest.substr(dot + 1));
    // "r0." fails here for its empty list, so empty components in a result mean that no dot was
    // written.
    if (!NormaliseComponents(op.components)) {
      error = "bad component list \"." + std::string(rest.substr(dot + 1)) + "\"";
      return std::nullopt;
    }
  }
  return op;
}

}  // namespace zek
