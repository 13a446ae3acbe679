// Vertex and pixel shaders from assembler text or from compiled files in the
// data archive, and matrices as vertex-shader constants.
#pragma once

#include <d3d8.h>
#include <d3dx8.h>

class CFileLoader;

enum ShaderKind { kVertexShader = 0, kPixelShader = 1 };

// Assembles `text` and creates the shader of `kind` from it (a vertex shader
// with `declaration` and `usage`). The text's last character, its closing
// newline, is not passed to the assembler. Assembler errors go to the
// debugger output only. False on any failure.
bool CreateShaderFromText(IDirect3DDevice8* device, const char* text, const DWORD* declaration,
                          DWORD usage, int kind, DWORD* handle);

// The same from the compiled tokens in the archive file `name`, for example
// "shaders\\ScreenSpaceTexture.vso". The file's bytes are freed in every case.
bool CreateShaderFromFile(IDirect3DDevice8* device, const char* name, CFileLoader* loader,
                          const DWORD* declaration, DWORD usage, int kind, DWORD* handle);

// Loads the transpose of `matrix` into four constant registers from `first`,
// so that four dp4 against them apply the matrix to a row vector.
HRESULT SetMatrixConstants(IDirect3DDevice8* device, DWORD first, const D3DXMATRIX& matrix);
