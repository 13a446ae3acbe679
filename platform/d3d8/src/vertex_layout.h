// Where each vertex input comes from: a list of elements (stream, byte
// offset, data type, input register), built from an FVF code or from a
// vertex declaration. Registers are the declaration's: with the
// fixed-function pipeline they are the D3DVSDE_* inputs (0 position,
// 3 normal, 5 diffuse, 6 specular, 7.. texture coordinates); with a vertex
// shader they are v0..v15. The OpenGL attribute location is the register.
#pragma once

#include <d3d8.h>

#include <string>
#include <vector>

namespace zek::d3d8 {

struct VertexElement {
  DWORD stream;
  DWORD offset;    // bytes from the start of the vertex
  DWORD type;      // D3DVSDT_*
  DWORD reg;       // input register
};

struct VertexLayout {
  std::vector<VertexElement> elements;
  bool pretransformed = false;  // XYZRHW: screen-space positions
  DWORD fvfStride = 0;          // stream 0's vertex size for an FVF code, else 0

  const VertexElement* Find(DWORD reg) const;
};

// Constants a declaration loads into c[] when its shader is set.
struct DeclaredConstants {
  DWORD first;
  std::vector<float> values;  // 4 per register
};

UINT VertexTypeSize(DWORD type);                 // bytes of one D3DVSDT_* element
UINT VertexTypeComponents(DWORD type);           // components (1..4)

// False for codes the device cannot draw (no position, bad texture count).
bool LayoutFromFvf(DWORD fvf, VertexLayout& layout);
// Parses tokens up to D3DVSD_END; false with a message for what it cannot.
bool LayoutFromDeclaration(const DWORD* tokens, VertexLayout& layout, std::vector<DeclaredConstants>& constants,
                           std::vector<DWORD>& copy, std::string& error);

}  // namespace zek::d3d8
