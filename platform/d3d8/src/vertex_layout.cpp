/*
 * Turns an FVF code or a declaration's token stream into one list of vertex elements. Both parsers
 * walk the vertex in memory order with a running byte offset, which VertexTypeSize advances after
 * each element, so the sequence of the steps is itself the layout. Both clear the layout first and
 * may leave it partly filled when they return false.
 */
#include "vertex_layout.h"

#include <bit>

namespace zek::d3d8 {
namespace {

constexpr DWORD kMaxDeclarationTokens = 4096;  // guards a declaration without an end token

// Components of texture-coordinate set `index` from the FVF size bits.
UINT FvfTexcoordComponents(DWORD fvf, DWORD index) {
  // Each set has two bits, starting at bit 16: set 0 uses bits 16-17, set 3 bits 22-23. The
  // default covers the two-component format, whose code is 0.
  switch ((fvf >> (index * 2 + 16)) & 3u) {
    case D3DFVF_TEXTUREFORMAT1: return 1;
    case D3DFVF_TEXTUREFORMAT3: return 3;
    case D3DFVF_TEXTUREFORMAT4: return 4;
    default: return 2;
  }
}

// Relies on the float types having consecutive codes, FLOAT1 to FLOAT4.
DWORD FloatType(UINT components) { return D3DVSDT_FLOAT1 + (components - 1); }

}  // namespace

// Returns the first match, or null when the register has no input. The pointer goes into elements
// and is invalid once that vector changes.
const VertexElement* VertexLayout::Find(DWORD reg) const {
  for (const VertexElement& e : elements) {
    if (e.reg == reg) return &e;
  }
  return nullptr;
}

// A size of 0 marks an unknown type, and LayoutFromDeclaration uses it as its validity test.
UINT VertexTypeSize(DWORD type) {
  switch (type) {
    case D3DVSDT_FLOAT1: return 4;
    case D3DVSDT_FLOAT2: return 8;
    case D3DVSDT_FLOAT3: return 12;
    case D3DVSDT_FLOAT4: return 16;
    case D3DVSDT_D3DCOLOR: return 4;
    case D3DVSDT_UBYTE4: return 4;
    case D3DVSDT_SHORT2: return 4;
    case D3DVSDT_SHORT4: return 8;
    default: return 0;
  }
}

// Unknown types also end up as 4 here, so this cannot serve to check a type.
UINT VertexTypeComponents(DWORD type) {
  switch (type) {
    case D3DVSDT_FLOAT1: return 1;
    case D3DVSDT_FLOAT2: case D3DVSDT_SHORT2: return 2;
    case D3DVSDT_FLOAT3: return 3;
    default: return 4;
  }
}

// Position, normal and one two-component texture set give offsets 0, 12 and 24 and a stride of 32.
// The order of the add calls is the order FVF prescribes and must not change.
bool LayoutFromFvf(DWORD fvf, VertexLayout& layout) {
  layout = VertexLayout{};
  DWORD offset = 0;
  auto add = [&](DWORD reg, DWORD type) {
    layout.elements.push_back({0, offset, type, reg});
    offset += VertexTypeSize(type);
  };
  const DWORD position = fvf & D3DFVF_POSITION_MASK;
  if (position == D3DFVF_XYZ) {
    add(D3DVSDE_POSITION, D3DVSDT_FLOAT3);
  } else if (position == D3DFVF_XYZRHW) {
    add(D3DVSDE_POSITION, D3DVSDT_FLOAT4);
    layout.pretransformed = true;
  } else if (position >= D3DFVF_XYZB1 && position <= D3DFVF_XYZB5) {
    add(D3DVSDE_POSITION, D3DVSDT_FLOAT3);
    // The position codes step by 2, so XYZB3 gives (4 / 2) + 1 = 3 weights and moves the offset by
    // 12 bytes.
    offset += 4 * ((position - D3DFVF_XYZB1) / 2 + 1);  // blend weights: not used without vertex blending
  } else {
    return false;
  }
  if (fvf & D3DFVF_NORMAL) add(D3DVSDE_NORMAL, D3DVSDT_FLOAT3);
  if (fvf & D3DFVF_PSIZE) add(D3DVSDE_PSIZE, D3DVSDT_FLOAT1);
  if (fvf & D3DFVF_DIFFUSE) add(D3DVSDE_DIFFUSE, D3DVSDT_D3DCOLOR);
  if (fvf & D3DFVF_SPECULAR) add(D3DVSDE_SPECULAR, D3DVSDT_D3DCOLOR);
  const DWORD texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  // The count field has room for values up to 15, but only eight coordinate sets exist.
  if (texCount > 8) return false;
  for (DWORD i = 0; i < texCount; ++i) add(D3DVSDE_TEXCOORD0 + i, FloatType(FvfTexcoordComponents(fvf, i)));
  layout.fvfStride = offset;
  return true;
}

bool LayoutFromDeclaration(const DWORD* tokens, VertexLayout& layout, std::vector<DeclaredConstants>& constants,
                           std::vector<DWORD>& copy, std::string& error) {
  layout = VertexLayout{};
  constants.clear();
  copy.clear();
  DWORD stream = 0, offset = 0;
  for (DWORD i = 0; i < kMaxDeclarationTokens; ++i) {
    const DWORD token = tokens[i];
    copy.push_back(token);
    // Tested before the type field is taken out, because the end token is a whole fixed value; it
    // is already in copy by then.
    if (token == D3DVSD_END()) return true;
    const DWORD type = (token & D3DVSD_TOKENTYPEMASK) >> D3DVSD_TOKENTYPESHIFT;
    switch (type) {
      case D3DVSD_TOKEN_NOP:
        break;
      case D3DVSD_TOKEN_STREAM:
        if (token & D3DVSD_STREAMTESSMASK) {
          error = "tessellator streams are not supported";
          return false;
        }
        stream = token & D3DVSD_STREAMNUMBERMASK;
        // Offsets count within one stream's vertex, so each stream token starts again at 0.
        offset = 0;
        break;
      case D3DVSD_TOKEN_STREAMDATA:
        if (token & D3DVSD_DATALOADTYPEMASK) {
          // A skip is counted in DWORDs: a count of 3 leaves a gap of 12 bytes and adds no
          // element.
          offset += 4 * ((token & D3DVSD_SKIPCOUNTMASK) >> D3DVSD_SKIPCOUNTSHIFT);
        } else {
          const DWORD dataType = (token & D3DVSD_DATATYPEMASK) >> D3DVSD_DATATYPESHIFT;
          const DWORD reg = token & D3DVSD_VERTEXREGMASK;
          // The register field is wider than the 16 inputs, so its upper values have to be
          // rejected.
          if (VertexTypeSize(dataType) == 0 || reg >= 16) {
            error = "declaration token " + std::to_string(i) + " has an unknown type or register";
            return false;
          }
          layout.elements.push_back({stream, offset, dataType, reg});
          offset += VertexTypeSize(dataType);
        }
        break;
      case D3DVSD_TOKEN_CONSTMEM: {
        const DWORD count = (token & D3DVSD_CONSTCOUNTMASK) >> D3DVSD_CONSTCOUNTSHIFT;
        DeclaredConstants block{token & D3DVSD_CONSTADDRESSMASK, {}};
        for (DWORD k = 0; k < count * 4; ++k) {
          // The values follow the token as raw words, four per register, so a count of 2 consumes
          // 8. Advancing i here keeps the outer loop from parsing them as tokens, and bit_cast
          // keeps their float bits unchanged.
          const DWORD bits = tokens[++i];
          copy.push_back(bits);
          block.values.push_back(std::bit_cast<float>(bits));
        }
        constants.push_back(std::move(block));
        break;
      }
      case D3DVSD_TOKEN_EXT: {
        const DWORD count = (token & D3DVSD_EXTCOUNTMASK) >> D3DVSD_EXTCOUNTSHIFT;
        // The extension's payload is kept in copy but not interpreted; stepping over it keeps the
        // parser aligned with the next token.
        for (DWORD k = 0; k < count; ++k) copy.push_back(tokens[++i]);
        break;
      }
      default:
        error = "declaration token " + std::to_string(i) + " is not supported";
        return false;
    }
  }
  error = "declaration has no end token";
  return false;
}

}  // namespace zek::d3d8
