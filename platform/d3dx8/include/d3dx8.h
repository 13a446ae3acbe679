// The D3DX 8 helpers the system calls, over our Direct3D 8 device:
// d3dx8/core.h (results, D3DX_DEFAULT, ID3DXBuffer), d3dx8/math.h
// (matrices and vectors), d3dx8/shader.h (the vertex-shader assembler),
// d3dx8/tex.h (textures from picture files in memory).
#pragma once

#include <d3d8.h>

#include "d3dx8/core.h"
#include "d3dx8/math.h"
#include "d3dx8/shader.h"
#include "d3dx8/tex.h"
