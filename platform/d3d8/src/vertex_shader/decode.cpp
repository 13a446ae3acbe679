/*
 * Walks a vertex shader token stream once and turns it into instructions, stopping at the first
 * thing it does not accept. Read handles the version, comments, nops and the end token;
 * ReadInstruction looks up the source count and passes each parameter token to the destination or
 * source reader. All of them share the cursor at_, which Fail also puts into the message. The GLSL
 * writer relies on the register and opcode checks made here.
 */
#include "decoded_shader.h"

#include <algorithm>
#include <iterator>

namespace zek::d3d8::vs {
namespace {

// Gives the number of source tokens that follow the destination; each listed opcode has exactly
// one destination.
struct OpcodeInfo {
  D3DSHADER_INSTRUCTION_OPCODE_TYPE opcode;
  int sources;
};
constexpr OpcodeInfo kOpcodes[] = {
    {D3DSIO_MOV, 1},  {D3DSIO_ADD, 2},  {D3DSIO_SUB, 2},  {D3DSIO_MAD, 3},  {D3DSIO_MUL, 2},
    {D3DSIO_RCP, 1},  {D3DSIO_RSQ, 1},  {D3DSIO_DP3, 2},  {D3DSIO_DP4, 2},  {D3DSIO_MIN, 2},
    {D3DSIO_MAX, 2},  {D3DSIO_SLT, 2},  {D3DSIO_SGE, 2},  {D3DSIO_EXP, 1},  {D3DSIO_LOG, 1},
    {D3DSIO_LIT, 1},  {D3DSIO_DST, 2},  {D3DSIO_FRC, 1},  {D3DSIO_M4x4, 2}, {D3DSIO_M4x3, 2},
    {D3DSIO_M3x4, 2}, {D3DSIO_M3x3, 2}, {D3DSIO_M3x2, 2}, {D3DSIO_EXPP, 1}, {D3DSIO_LOGP, 1},
};

// Register file sizes of vs.1.1, by register type.
constexpr DWORD kRegisterCount[] = {12, 16, 96, 1, 3, 2, 8};
// The table is indexed directly by register type, so it needs an entry for each type that
// ReadRegister lets through.
static_assert(std::size(kRegisterCount) == D3DSPR_TEXCRDOUT + 1);

class Reader {
 public:
  Reader(const DWORD* tokens, std::size_t count, std::string& error) : tokens_(tokens), count_(count), error_(error) {}

  bool Read(DecodedShader& shader) {
    if (!tokens_ || count_ == 0) return Fail("no tokens");
    const DWORD version = tokens_[0];
    if (version != D3DVS_VERSION(1, 0) && version != D3DVS_VERSION(1, 1)) return Fail("not a vs.1.0 or vs.1.1 version token");
    shader.minorVersion = D3DSHADER_VERSION_MINOR(version);
    for (at_ = 1; at_ < count_;) {
      const DWORD token = tokens_[at_];
      const DWORD opcode = token & D3DSI_OPCODE_MASK;
      // The end token is matched as a whole before its opcode bits are considered, since it would
      // otherwise be reported as an unknown opcode.
      if (token == D3DVS_END()) return true;
      if (opcode == D3DSIO_COMMENT) {
        // Skips the comment token and its payload: a comment of 5 DWORDs moves the cursor by 6. A
        // length past the end leaves the loop and is reported as a missing end token.
        at_ += 1 + ((token & D3DSI_COMMENTSIZE_MASK) >> D3DSI_COMMENTSIZE_SHIFT);
        continue;
      }
      // Bit 31 tells the two kinds of token apart: set for parameters, clear for instructions.
      if (token & 0x80000000u) return Fail("parameter token where an instruction was expected");
      if (opcode == D3DSIO_NOP) {
        ++at_;
        continue;
      }
      Instruction instruction;
      if (!ReadInstruction(opcode, instruction)) return false;
      shader.instructions.push_back(std::move(instruction));
    }
    return Fail("no end token");
  }

 private:
  bool Fail(const std::string& message) {
    error_ = "vertex shader token " + std::to_string(at_) + ": " + message;
    return false;
  }

  bool ReadInstruction(DWORD opcode, Instruction& instruction) {
    const auto info = std::find_if(std::begin(kOpcodes), std::end(kOpcodes),
                                   [opcode](const OpcodeInfo& i) { return DWORD(i.opcode) == opcode; });
    if (info == std::end(kOpcodes)) return Fail("unknown opcode " + std::to_string(opcode));
    // Counts the opcode, the destination and the sources, so mad needs 5 tokens. The check comes
    // before any parameter is read, and at_ is below count_ here, so the subtraction cannot wrap.
    if (count_ - at_ < std::size_t(2 + info->sources)) return Fail("instruction cut short");
    // Must be set before ReadDestination, whose rule for a0 looks at the opcode.
    instruction.opcode = info->opcode;
    ++at_;
    if (!ReadDestination(tokens_[at_], instruction)) return false;
    ++at_;
    for (int i = 0; i < info->sources; ++i, ++at_) {
      Source src;
      if (!ReadSource(tokens_[at_], src)) return false;
      instruction.src.push_back(src);
    }
    return true;
  }

  bool ReadRegister(DWORD token, D3DSHADER_PARAM_REGISTER_TYPE& type, DWORD& number) {
    if (!(token & 0x80000000u)) return Fail("instruction token where a parameter was expected");
    type = static_cast<D3DSHADER_PARAM_REGISTER_TYPE>((token & D3DSP_REGTYPE_MASK) >> D3DSP_REGTYPE_SHIFT);
    number = token & D3DSP_REGNUM_MASK;
    // This bound also protects the lookups in kRegisterCount that follow in both callers.
    if (type > D3DSPR_TEXCRDOUT) return Fail("unknown register type");
    return true;
  }

  bool ReadDestination(DWORD token, Instruction& instruction) {
    Destination& dst = instruction.dst;
    if (!ReadRegister(token, dst.type, dst.number)) return false;
    // Moves the mask down to bits 0-3, so a write to .xw becomes binary 1001, or 9.
    dst.writeMask = (token & D3DSP_WRITEMASK_ALL) >> 16;
    if (dst.type == D3DSPR_INPUT || dst.type == D3DSPR_CONST) return Fail("input or constant register written");
    if (dst.number >= kRegisterCount[dst.type]) return Fail("destination register out of range");
    if (token & (D3DSP_DSTMOD_MASK | D3DSP_DSTSHIFT_MASK)) return Fail("destination modifier");
    // The address register has only x and takes only mov, which lets the writer treat every write
    // to it as one integer assignment.
    if (dst.type == D3DSPR_ADDR && (instruction.opcode != D3DSIO_MOV || dst.writeMask != 1))
      return Fail("a0 written other than by mov a0.x");
    return true;
  }

  bool ReadSource(DWORD token, Source& src) {
    if (!ReadRegister(token, src.type, src.number)) return false;
    if (src.type != D3DSPR_TEMP && src.type != D3DSPR_INPUT && src.type != D3DSPR_CONST)
      return Fail("register type cannot be read");
    src.relative = (token & D3DVS_ADDRESSMODE_MASK) != 0;
    if (src.relative && src.type != D3DSPR_CONST) return Fail("relative addressing of a register other than c");
    // A relative index depends on a0 at run time and cannot be checked here; the generated GLSL
    // clamps it to 0..95 instead.
    if (!src.relative && src.number >= kRegisterCount[src.type]) return Fail("source register out of range");
    const DWORD modifier = token & D3DSP_SRCMOD_MASK;
    if (modifier != D3DSPSM_NONE && modifier != D3DSPSM_NEG) return Fail("source modifier other than negation");
    src.negate = modifier == D3DSPSM_NEG;
    // Two bits per channel from bit 16 on: the field 0xE4 reads as 0, 1, 2, 3, which is plain
    // .xyzw, and 0xFF as .wwww.
    for (int channel = 0; channel < 4; ++channel) src.swizzle[channel] = (token >> (16 + 2 * channel)) & 3;
    return true;
  }

  const DWORD* tokens_;
  std::size_t count_;
  std::string& error_;
  std::size_t at_ = 0;
};

}  // namespace

// The output is cleared first, but after a failure it can still hold the instructions read so far.
// error is written only on failure.
bool DecodeVertexShader(const DWORD* tokens, std::size_t count, DecodedShader& shader, std::string& error) {
  shader = DecodedShader{};
  return Reader(tokens, count, error).Read(shader);
}

}  // namespace zek::d3d8::vs
