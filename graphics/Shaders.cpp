/*
 * Creates vertex and pixel shaders from assembly text or from compiled files, and loads matrices
 * into vertex-shader constants. Both creation paths end in CreateFromTokens, which picks the
 * device call by kind; text is assembled first, while a file is first checked for an end token.
 * Failures come back as false.
 */
#include "graphics/Shaders.h"

#include <cstring>

#include <windows.h>

#include "sdk/ComPtr.h"
#include "graphics/HeapBuffer.h"

namespace {

// Pixel shaders use neither the declaration nor the usage, and an unknown kind fails without
// touching the device.
bool CreateFromTokens(IDirect3DDevice8* device, const void* tokens, const DWORD* declaration,
                      DWORD usage, int kind, DWORD* handle) {
  const auto* code = static_cast<const DWORD*>(tokens);
  switch (kind) {
    case kVertexShader:
      return SUCCEEDED(device->CreateVertexShader(declaration, code, handle, usage));
    case kPixelShader:
      return SUCCEEDED(device->CreatePixelShader(code, handle));
    default:
      return false;
  }
}

// A compiled file must hold whole tokens and its end token, so that reading
// the shader cannot run past the file's bytes.
bool HoldsWholeShader(const HeapBuffer& file) {
  // An empty file passes this test but fails below, as the loop finds no end token.
  if (file.Size() % sizeof(DWORD) != 0) return false;
  const auto* tokens = reinterpret_cast<const DWORD*>(file.Data());
  for (DWORD i = 0; i < file.Size() / sizeof(DWORD); ++i)
    if (tokens[i] == D3DVS_END()) return true;
  return false;
}

}  // namespace

bool CreateShaderFromText(IDirect3DDevice8* device, const char* text, const DWORD* declaration,
                          DWORD usage, int kind, DWORD* handle) {
  const std::size_t length = text ? std::strlen(text) : 0;
  ID3DXBuffer* code = nullptr;
  ID3DXBuffer* errors = nullptr;
  // The length leaves out the last character, so a text should end in one it can spare, such as
  // the newline closing the screen shader.
  const HRESULT assembled = D3DXAssembleShader(text, length > 0 ? static_cast<UINT>(length - 1) : 0,
                                               0, nullptr, &code, &errors);
  const ComPtr<ID3DXBuffer> codeRef(code), errorsRef(errors);
  if (FAILED(assembled) || !code) {
    if (errors) OutputDebugStringA(static_cast<const char*>(errors->GetBufferPointer()));
    OutputDebugStringA("\n");
    return false;
  }
  return CreateFromTokens(device, code->GetBufferPointer(), declaration, usage, kind, handle);
}

bool CreateShaderFromFile(IDirect3DDevice8* device, const char* name, CFileLoader* loader,
                          const DWORD* declaration, DWORD usage, int kind, DWORD* handle) {
  const HeapBuffer file(loader, name ? name : "");
  // A null name or loader ends here as well, provided no bytes were loaded.
  if (!file.Loaded() || !HoldsWholeShader(file)) return false;
  return CreateFromTokens(device, file.Data(), declaration, usage, kind, handle);
}

HRESULT SetMatrixConstants(IDirect3DDevice8* device, DWORD first, const D3DXMATRIX& matrix) {
  D3DXMATRIX transposed;
  // D3DX matrices expect row vectors, whereas dp4 multiplies by one register at a time, so each
  // register must hold a column. With first = 0 the columns land in c0 to c3.
  D3DXMatrixTranspose(&transposed, &matrix);
  return device->SetVertexShaderConstant(first, &transposed, 4);
}
