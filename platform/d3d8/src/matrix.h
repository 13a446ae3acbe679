// The few matrix operations the device needs, in Direct3D's convention: row
// vectors, v' = v * M, matrices stored row by row. Uploading such a matrix to
// GLSL without transposing gives the matrix that GLSL applies as M * v.
#pragma once

#include <d3d8.h>

namespace zek::d3d8 {

D3DMATRIX IdentityMatrix();
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b);  // a then b
// The 3x3 matrix that transforms normals (inverse transpose of m's upper
// 3x3), laid out row by row for upload as a GLSL mat3 applied as N * n.
// A singular matrix gives zeros.
void NormalMatrix(const D3DMATRIX& m, float out[9]);
D3DVECTOR TransformPoint(const D3DVECTOR& p, const D3DMATRIX& m);
D3DVECTOR TransformDirection(const D3DVECTOR& d, const D3DMATRIX& m);

}  // namespace zek::d3d8
