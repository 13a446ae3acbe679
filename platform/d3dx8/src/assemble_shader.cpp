#include <d3dx8/shader.h>

#include <string_view>

#include "buffer.h"
#include "shader_assembler.h"

namespace {

void Clear(LPD3DXBUFFER* out) {
  if (out) *out = nullptr;
}

// Hands a new buffer to the caller, if the caller asked for one; false only
// when memory ran out.
bool Give(LPD3DXBUFFER* out, const void* bytes, std::size_t size) {
  if (!out) return true;
  *out = zek::NewD3DXBuffer(bytes, size);
  return *out != nullptr;
}

void Drop(LPD3DXBUFFER* out) {
  if (out && *out) {
    (*out)->Release();
    *out = nullptr;
  }
}

}  // namespace

HRESULT D3DXAssembleShader(LPCVOID pSrcData, UINT SrcDataLen, DWORD /*Flags*/, LPD3DXBUFFER* ppConstants,
                           LPD3DXBUFFER* ppCompiledShader, LPD3DXBUFFER* ppCompilationErrors) {
  Clear(ppConstants);
  Clear(ppCompiledShader);
  Clear(ppCompilationErrors);
  if (!pSrcData && SrcDataLen) return D3DERR_INVALIDCALL;
  const auto out = zek::AssembleVertexShader(std::string_view(static_cast<const char*>(pSrcData), SrcDataLen));
  if (!out.errors.empty()) {
    // The text goes out with its NUL, ready for OutputDebugStringA.
    Give(ppCompilationErrors, out.errors.c_str(), out.errors.size() + 1);
    return D3DXERR_INVALIDDATA;
  }
  const bool ok = Give(ppCompiledShader, out.code.data(), out.code.size() * sizeof(DWORD)) &&
                  (out.constants.empty() ||
                   Give(ppConstants, out.constants.data(), out.constants.size() * sizeof(DWORD)));
  if (!ok) {
    Drop(ppCompiledShader);
    Drop(ppConstants);
    return E_OUTOFMEMORY;
  }
  return S_OK;
}
