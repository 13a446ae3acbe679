/*
 * Translates vertex-shader text into Direct3D 8 tokens in one pass. Run takes the version from the
 * first line and hands the rest to ReadStatement, which sends `def` to ReadDefinition and looks
 * other names up in the instruction table before Encode builds their parameter tokens. Operand
 * parses and range-checks one operand, then the Check methods apply the rules for its place. The
 * pass carries the version, the slot total and the registers written so far, so lines must be read
 * in order. Errors are collected while reading goes on, and a single one empties both outputs at
 * the end.
 */
#include "shader_assembler.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>
#include <set>
#include <utility>

#include <d3d8.h>

#include "shader_components_read.h"
#include "shader_operand.h"
#include "shader_source_lines.h"

namespace zek {
namespace {

struct InstructionInfo {
  std::string_view name;
  uint32_t opcode;
  // The destination is not counted, so a line needs sources + 1 operands: four for mad. -1 stands
  // for no operands, not even a destination.
  int sources;
  int matrixRows;  // rows read from the second source by the m#x# macros
  int slots;       // instruction slots of the published table
};
constexpr InstructionInfo kInstructions[] = {
    {"nop", D3DSIO_NOP, -1, 0, 1},  // no operands at all
    {"mov", D3DSIO_MOV, 1, 0, 1},    {"add", D3DSIO_ADD, 2, 0, 1},    {"sub", D3DSIO_SUB, 2, 0, 1},
    {"mad", D3DSIO_MAD, 3, 0, 1},    {"mul", D3DSIO_MUL, 2, 0, 1},    {"rcp", D3DSIO_RCP, 1, 0, 1},
    {"rsq", D3DSIO_RSQ, 1, 0, 1},    {"dp3", D3DSIO_DP3, 2, 0, 1},    {"dp4", D3DSIO_DP4, 2, 0, 1},
    {"min", D3DSIO_MIN, 2, 0, 1},    {"max", D3DSIO_MAX, 2, 0, 1},    {"slt", D3DSIO_SLT, 2, 0, 1},
    {"sge", D3DSIO_SGE, 2, 0, 1},    {"exp", D3DSIO_EXP, 1, 0, 10},   {"log", D3DSIO_LOG, 1, 0, 10},
    {"lit", D3DSIO_LIT, 1, 0, 1},    {"dst", D3DSIO_DST, 2, 0, 1},    {"frc", D3DSIO_FRC, 1, 0, 3},
    {"expp", D3DSIO_EXPP, 1, 0, 1},  {"logp", D3DSIO_LOGP, 1, 0, 1},  {"m4x4", D3DSIO_M4x4, 2, 4, 4},
    {"m4x3", D3DSIO_M4x3, 2, 3, 3},  {"m3x4", D3DSIO_M3x4, 2, 4, 4},  {"m3x3", D3DSIO_M3x3, 2, 3, 3},
    {"m3x2", D3DSIO_M3x2, 2, 2, 2},
};
// Parameter tokens (destinations and sources) have the top bit set.
constexpr uint32_t kParameterToken = 0x80000000u;
// A vs.1.x program holds at most this many instruction slots.
constexpr int kMaxSlots = 128;

// Register file sizes of vs.1.1, indexed by RegisterType.
constexpr uint32_t kRegisterCount[] = {12, 16, 96, 1, 3, 2, 8};
// Operand indexes this array with the parsed register type, so it needs an entry for each type up
// to the last one, oT#.
static_assert(std::size(kRegisterCount) == D3DSPR_TEXCRDOUT + 1);

std::string Lowered(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: std::tolower is undefined for negative char values.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Removes inner blanks too, so "c[ a0.x + 4 ]" becomes "c[a0.x+4]", the form ParseShaderOperand
// expects.
std::string WithoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

// Blank text gives no operands, but a stray comma gives an empty one: "r0,,c1" yields three parts.
// The empty part then counts towards the operand total or fails to parse.
std::vector<std::string> SplitOperands(std::string_view s) {
  std::vector<std::string> parts;
  if (WithoutBlanks(s).empty()) return parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = s.find(',', start);
    // Without a further comma the length is npos - start, which substr cuts to what is left.
    parts.push_back(Lowered(WithoutBlanks(s.substr(start, comma - start))));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

class Assembler {
 public:
  AssembledShader Run(std::string_view text) {
    const auto lines = SplitShaderLines(text);
    if (lines.empty()) {
      Error(1, "no vs.1.0 or vs.1.1 version line");
    } else {
      ReadVersion(lines.front());
      for (size_t i = 1; i < lines.size(); ++i) ReadStatement(lines[i]);
    }
    out_.code.push_back(D3DVS_END());
    // The result is all or nothing: a caller gets either complete tokens or error text, never half
    // a program.
    if (!out_.errors.empty()) {
      out_.code.clear();
      out_.constants.clear();
    }
    // Moves the result out, so an Assembler serves for one Run.
    return std::move(out_);
  }

 private:
  void Error(unsigned line, const std::string& message) {
    out_.errors += "line " + std::to_string(line) + ": " + message + "\n";
  }

  void ReadVersion(const SourceLine& line) {
    const std::string v = Lowered(WithoutBlanks(line.text));
    if (v == "vs.1.0") {
      minor_ = 0;
    } else if (v == "vs.1.1") {
      minor_ = 1;
    } else {
      Error(line.number, "expected vs.1.0 or vs.1.1, found \"" + line.text + "\"");
    }
    // After a bad version line minor_ is still 0, so the remaining lines are checked by the vs.1.0
    // rules and can add errors about a0.
    out_.code.push_back(D3DVS_VERSION(1, minor_));
  }

  void ReadStatement(const SourceLine& line) {
    // A name without operands, such as "nop", has no blank after it. Clamping npos to the text
    // size makes the operand part empty instead of out of range.
    const size_t nameEnd = std::min(line.text.find_first_of(" \t"), line.text.size());
    const std::string name = Lowered(line.text.substr(0, nameEnd));
    const auto operands = SplitOperands(std::string_view(line.text).substr(nameEnd));
    // A definition adds no code and takes no instruction slot.
    if (name == "def") return ReadDefinition(line.number, operands);
    const auto info = std::find_if(std::begin(kInstructions), std::end(kInstructions),
                                   [&](const InstructionInfo& i) { return i.name == name; });
    if (info == std::end(kInstructions)) {
      Error(line.number, "unknown instruction \"" + name + "\"");
      return;
    }
    const size_t expected = info->sources < 0 ? 0 : info->sources + 1;
    if (operands.size() != expected) {
      Error(line.number, "\"" + name + "\" takes " + std::to_string(expected) + " operands, found " +
                             std::to_string(operands.size()));
      return;
    }
    std::vector<uint32_t> tokens{info->opcode};
    // Tokens are gathered in a local vector, so an instruction that fails halfway leaves nothing
    // in the code.
    if (!operands.empty() && !Encode(line.number, *info, operands, tokens)) return;
    slots_ += info->slots;
    // Reports the overflow once, on the instruction that crosses the limit. From 125 slots an m4x4
    // reaches 129 and is reported; a following mov starts at 129, already past 128, and stays
    // silent.
    if (slots_ > kMaxSlots && slots_ - info->slots <= kMaxSlots)
      Error(line.number, "more than " + std::to_string(kMaxSlots) + " instruction slots");
    out_.code.insert(out_.code.end(), tokens.begin(), tokens.end());
  }

  // Adds the version and register-count rules to what the parser accepts. On failure the error is
  // already recorded, so callers just return.
  std::optional<ShaderOperand> Operand(unsigned line, const std::string& text) {
    std::string error;
    auto op = ParseShaderOperand(text, error);
    if (!op) {
      Error(line, error);
      return std::nullopt;
    }
    if (op->type == D3DSPR_ADDR && minor_ == 0) {
      Error(line, "a0 needs vs.1.1");
      return std::nullopt;
    }
    if (!op->relative && op->number >= kRegisterCount[op->type]) {
      Error(line, "register \"" + text + "\" out of range");
      return std::nullopt;
    }
    if (op->relative && minor_ == 0) {
      Error(line, "relative addressing needs vs.1.1");
      return std::nullopt;
    }
    return op;
  }

  bool Encode(unsigned line, const InstructionInfo& info, const std::vector<std::string>& operands,
              std::vector<uint32_t>& tokens) {
    auto dest = Operand(line, operands[0]);
    if (!dest || !CheckDestination(line, info, *dest)) return false;
    const uint32_t writeMask = WriteMask(dest->components);
    // Multiplying by the x mask bit, bit 16, moves the four-bit mask into bits 16-19. For r1.xz
    // the mask is 5 and the token 0x80050001.
    tokens.push_back(kParameterToken | dest->type << D3DSP_REGTYPE_SHIFT | dest->number | writeMask * D3DSP_WRITEMASK_0);
    // Sets count distinct registers, so "mul r0, c1, c1" reads one constant. The flag keeps c1
    // apart from c[a0.x+1], which has the same number but is another read.
    std::set<std::pair<bool, uint32_t>> constantsRead, inputsRead;
    for (size_t i = 1; i < operands.size(); ++i) {
      auto src = Operand(line, operands[i]);
      if (!src || !CheckSource(line, *src)) return false;
      // In a matrix macro the second source is the first of several consecutive registers. An m4x4
      // from c92 uses c92 to c95 and passes, since 92 + 4 is 96; from c93 it is refused.
      const int rows = info.matrixRows && i == 2 ? info.matrixRows : 1;
      if (rows > 1 && !src->relative && src->number + rows > kRegisterCount[src->type]) {
        Error(line, "matrix \"" + operands[i] + "\" runs past the last register");
        return false;
      }
      const uint32_t swizzle = Swizzle(src->components);
      // Sources are checked before this instruction's own write is recorded below, so "add r0, r0,
      // c0" needs an earlier write to r0. The swizzle decides which components count: reading r0.x
      // needs just x.
      if (!CheckWritten(line, *src, rows, ComponentsRead(ChannelsUsed(info.opcode, int(i) - 1, writeMask), swizzle)))
        return false;
      if (src->type == D3DSPR_CONST) constantsRead.insert({src->relative, src->number});
      if (src->type == D3DSPR_INPUT) inputsRead.insert({false, src->number});
      tokens.push_back(kParameterToken | src->type << D3DSP_REGTYPE_SHIFT | src->number |
                       (src->relative ? D3DVS_ADDRMODE_RELATIVE : 0) | (src->negate ? D3DSPSM_NEG : 0) |
                       swizzle << D3DVS_SWIZZLE_SHIFT);
    }
    // Each instruction reads at most one constant and one input register.
    if (constantsRead.size() > 1) Error(line, "more than one constant register read");
    // Tested separately from the constants so that a line breaking both limits gets both messages.
    if (inputsRead.size() > 1) Error(line, "more than one input register read");
    if (constantsRead.size() > 1 || inputsRead.size() > 1) return false;
    // Masks add up over instructions: writing r0.xy and later r0.zw makes r0 fully readable. A
    // rejected instruction records no write, so later reads of its destination can be reported as
    // well.
    if (dest->type == D3DSPR_TEMP) tempWritten_[dest->number] |= writeMask;
    if (dest->type == D3DSPR_ADDR) addressWritten_ = true;
    return true;
  }

  // Temporaries (and a0 for relative addressing) must be written before they
  // are read: their value is undefined until then.
  bool CheckWritten(unsigned line, const ShaderOperand& src, int rows, uint32_t components) {
    // Comes before the type test because a relative source is a constant register, which that test
    // lets through.
    if (src.relative && !addressWritten_) {
      Error(line, "a0.x read before it is written");
      return false;
    }
    if (src.type != D3DSPR_TEMP) return true;
    for (int row = 0; row < rows; ++row) {
      // The index stays below 12 because Operand and the matrix check in Encode have run first. If
      // just r3.x was written, reading r3.xy leaves bit 1 missing and the message names r3.y.
      const uint32_t missing = components & ~tempWritten_[src.number + row];
      if (!missing) continue;
      std::string names;
      for (int c = 0; c < 4; ++c)
        if (missing & (1u << c)) names += "xyzw"[c];
      Error(line, "r" + std::to_string(src.number + row) + "." + names + " read before it is written");
      return false;
    }
    return true;
  }

  bool CheckDestination(unsigned line, const InstructionInfo& info, const ShaderOperand& dest) {
    if (dest.type == D3DSPR_INPUT || dest.type == D3DSPR_CONST) {
      Error(line, "register v or c cannot be written");
      return false;
    }
    if (dest.negate) {
      Error(line, "a destination cannot be negated");
      return false;
    }
    // Plain "a0" is refused too, as its component list is empty and not "x". This is also why one
    // flag is enough to track writes to a0.
    if (dest.type == D3DSPR_ADDR && (info.opcode != D3DSIO_MOV || dest.components != "x")) {
      Error(line, "a0 is written only by \"mov a0.x, ...\"");
      return false;
    }
    // WriteMask returns 0 just for a malformed list, because a missing list means all four
    // components.
    if (!dest.components.empty() && WriteMask(dest.components) == 0) {
      Error(line, "bad write mask \"." + dest.components + "\"");
      return false;
    }
    return true;
  }

  bool CheckSource(unsigned line, const ShaderOperand& src) {
    if (src.type != D3DSPR_TEMP && src.type != D3DSPR_INPUT && src.type != D3DSPR_CONST) {
      Error(line, "only r, v and c registers can be read");
      return false;
    }
    return true;
  }

  // x, y, z, w each at most once and in that order; 0 when not.
  static uint32_t WriteMask(const std::string& components) {
    if (components.empty()) return 0xF;
    uint32_t mask = 0;
    int last = -1;
    for (char c : components) {
      // The parser has already reduced the letters to x, y, z and w, so strchr finds each one. Any
      // other letter would give a null pointer here.
      const int index = static_cast<int>(std::strchr("xyzw", c) - "xyzw");
      // Indices must rise: .xz gives 0 then 2 and the mask 5, while .zx and .xx stop here.
      if (index <= last) return 0;
      mask |= 1u << index;
      last = index;
    }
    return mask;
  }

  // Fewer than four letters repeat the last one: .xy reads as .xyyy.
  static uint32_t Swizzle(const std::string& components) {
    // The SDK constant is already in token position. It is shifted down because Encode shifts the
    // result up again.
    if (components.empty()) return D3DVS_NOSWIZZLE >> D3DVS_SWIZZLE_SHIFT;
    uint32_t swizzle = 0;
    for (int channel = 0; channel < 4; ++channel) {
      // Past the last letter the index stays on it. For .xy the channels are 0, 1, 1, 1, which
      // pack to 0x54.
      const char c = components[std::min<size_t>(channel, components.size() - 1)];
      swizzle |= static_cast<uint32_t>(std::strchr("xyzw", c) - "xyzw") << (2 * channel);
    }
    return swizzle;
  }

  void ReadDefinition(unsigned line, const std::vector<std::string>& operands) {
    if (operands.size() != 5) {
      Error(line, "\"def\" takes a constant register and four numbers");
      return;
    }
    auto reg = Operand(line, operands[0]);
    if (!reg) return;
    // A definition sets a whole register, so c4.x is refused as well as -c4 and c[a0.x].
    if (reg->type != D3DSPR_CONST || reg->relative || reg->negate || !reg->components.empty()) {
      Error(line, "\"def\" needs a constant register such as c4");
      return;
    }
    uint32_t values[4];
    for (int i = 0; i < 4; ++i) {
      const std::string& s = operands[i + 1];
      float f = 0;
      auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), f);
      // The whole operand must be a number that fits a float. "1.0f" fails for its leftover
      // letter, "+1" because from_chars takes no plus sign, and "1e99" for its range.
      if (ec != std::errc() || end != s.data() + s.size()) {
        Error(line, "bad number \"" + s + "\"");
        return;
      }
      // Stores the float's bit pattern, so 1.0 becomes 0x3F800000.
      std::memcpy(&values[i], &f, sizeof f);
    }
    // Written after all four numbers have parsed, so a bad line cannot leave a token without its
    // values.
    out_.constants.push_back(D3DVSD_CONST(reg->number, 1));
    out_.constants.insert(out_.constants.end(), values, values + 4);
  }

  AssembledShader out_;
  uint32_t minor_ = 0;
  int slots_ = 0;
  uint32_t tempWritten_[12] = {};  // write masks so far, by temporary
  bool addressWritten_ = false;
};

}  // namespace

// A new Assembler for each call starts with no registers written and no slots used.
AssembledShader AssembleVertexShader(std::string_view text) { return Assembler().Run(text); }

}  // namespace zek
