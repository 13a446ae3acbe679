// The vertex-shader assembler: vs.1.0 and vs.1.1 text to the token stream
// that IDirect3DDevice8::CreateVertexShader takes.
#pragma once

#include "d3dx8/core.h"

// Assembles SrcDataLen bytes of pSrcData (a last line needs no newline).
// On success *ppCompiledShader holds the tokens (version first, end token
// last) and *ppConstants, when asked for, the declaration fragment of the
// text's `def` lines (D3DVSD_CONST tokens with their values; null when there
// are none); *ppCompilationErrors is null. On failure the result is
// D3DXERR_INVALIDDATA, *ppCompiledShader and *ppConstants are null, and
// *ppCompilationErrors holds NUL-terminated text with one "line N: ..." line
// per fault. Flags are accepted and ignored; any output pointer may be null.
HRESULT D3DXAssembleShader(LPCVOID pSrcData, UINT SrcDataLen, DWORD Flags, LPD3DXBUFFER* ppConstants,
                           LPD3DXBUFFER* ppCompiledShader, LPD3DXBUFFER* ppCompilationErrors);
