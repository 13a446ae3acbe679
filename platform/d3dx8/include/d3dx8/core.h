// D3DX results, the D3DX_DEFAULT marker, and ID3DXBuffer: a reference-counted
// block of bytes in which D3DX hands back assembled code and error text.
#pragma once

#include <d3d8.h>

constexpr UINT D3DX_DEFAULT = static_cast<UINT>(-1);

// D3DX's own failure: the data given (shader text, picture file) is unusable.
constexpr HRESULT D3DXERR_INVALIDDATA = MAKE_D3DHRESULT(2905);

class ID3DXBuffer : public IUnknown {
 public:
  virtual LPVOID GetBufferPointer() = 0;
  virtual DWORD GetBufferSize() = 0;

 protected:
  ~ID3DXBuffer() = default;  // goes with its last Release
};
using LPD3DXBUFFER = ID3DXBuffer*;

// A buffer of NumBytes zero bytes, with one reference.
HRESULT D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer);
