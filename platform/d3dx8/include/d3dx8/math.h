// D3DX matrices and vectors. Matrices are row-major and act on row vectors
// (v' = v M), as in Direct3D; the functions follow the published formulas,
// take their output first, return it, and accept an output that is also an
// input.
#pragma once

#include <d3d8.h>

constexpr float D3DX_PI = 3.141592654f;
// The argument is in parentheses and used once, so expressions can be passed: D3DXToRadian(90 +
// 90) gives D3DX_PI.
#define D3DXToRadian(degree) ((degree) * (D3DX_PI / 180.0f))
#define D3DXToDegree(radian) ((radian) * (180.0f / D3DX_PI))

// The defaulted constructor leaves the components unset in a plain declaration; writing empty
// braces after the name gives zeros. The same holds for the other vectors and the matrix.
struct D3DXVECTOR2 {
  D3DXVECTOR2() = default;
  D3DXVECTOR2(float fx, float fy) : x(fx), y(fy) {}
  D3DXVECTOR2& operator+=(const D3DXVECTOR2& v) { x += v.x; y += v.y; return *this; }
  D3DXVECTOR2& operator-=(const D3DXVECTOR2& v) { x -= v.x; y -= v.y; return *this; }
  D3DXVECTOR2& operator*=(float f) { x *= f; y *= f; return *this; }
  // Divides once and multiplies by the reciprocal, so the last bit can differ from dividing each
  // component. Nothing checks for zero: under the usual float rules a zero divisor gives
  // infinities, and NaN for components that are zero.
  D3DXVECTOR2& operator/=(float f) { return *this *= 1.0f / f; }
  D3DXVECTOR2 operator-() const { return {-x, -y}; }
  // The left operand is taken by value and changed as a copy, so the compound operator does the
  // work and the caller's vector stays as it was.
  friend D3DXVECTOR2 operator+(D3DXVECTOR2 a, const D3DXVECTOR2& b) { return a += b; }
  friend D3DXVECTOR2 operator-(D3DXVECTOR2 a, const D3DXVECTOR2& b) { return a -= b; }
  friend D3DXVECTOR2 operator*(D3DXVECTOR2 a, float f) { return a *= f; }
  friend D3DXVECTOR2 operator*(float f, D3DXVECTOR2 a) { return a *= f; }
  friend D3DXVECTOR2 operator/(D3DXVECTOR2 a, float f) { return a /= f; }
  // Exact comparison without tolerance: results that differ by rounding are unequal, and a vector
  // holding NaN is not equal even to itself.
  bool operator==(const D3DXVECTOR2&) const = default;
  float x, y;
};

// Adds no data to D3DVECTOR, so it can be passed wherever that is expected, and the converting
// constructor allows the way back without a cast.
struct D3DXVECTOR3 : D3DVECTOR {
  D3DXVECTOR3() = default;
  D3DXVECTOR3(float fx, float fy, float fz) : D3DVECTOR{fx, fy, fz} {}
  D3DXVECTOR3(const D3DVECTOR& v) : D3DVECTOR(v) {}
  D3DXVECTOR3& operator+=(const D3DXVECTOR3& v) { x += v.x; y += v.y; z += v.z; return *this; }
  D3DXVECTOR3& operator-=(const D3DXVECTOR3& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  D3DXVECTOR3& operator*=(float f) { x *= f; y *= f; z *= f; return *this; }
  D3DXVECTOR3& operator/=(float f) { return *this *= 1.0f / f; }
  D3DXVECTOR3 operator-() const { return {-x, -y, -z}; }
  friend D3DXVECTOR3 operator+(D3DXVECTOR3 a, const D3DXVECTOR3& b) { return a += b; }
  friend D3DXVECTOR3 operator-(D3DXVECTOR3 a, const D3DXVECTOR3& b) { return a -= b; }
  friend D3DXVECTOR3 operator*(D3DXVECTOR3 a, float f) { return a *= f; }
  friend D3DXVECTOR3 operator*(float f, D3DXVECTOR3 a) { return a *= f; }
  friend D3DXVECTOR3 operator/(D3DXVECTOR3 a, float f) { return a /= f; }
  // Spelled out by component, because a defaulted comparison would also need one for the base
  // D3DVECTOR.
  bool operator==(const D3DXVECTOR3& v) const { return x == v.x && y == v.y && z == v.z; }
};

struct D3DXVECTOR4 {
  D3DXVECTOR4() = default;
  D3DXVECTOR4(float fx, float fy, float fz, float fw) : x(fx), y(fy), z(fz), w(fw) {}
  D3DXVECTOR4& operator+=(const D3DXVECTOR4& v) { x += v.x; y += v.y; z += v.z; w += v.w; return *this; }
  D3DXVECTOR4& operator-=(const D3DXVECTOR4& v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; return *this; }
  D3DXVECTOR4& operator*=(float f) { x *= f; y *= f; z *= f; w *= f; return *this; }
  // Scales w along with the rest, so dividing a vector by its own w leaves w at about 1.
  D3DXVECTOR4& operator/=(float f) { return *this *= 1.0f / f; }
  D3DXVECTOR4 operator-() const { return {-x, -y, -z, -w}; }
  friend D3DXVECTOR4 operator+(D3DXVECTOR4 a, const D3DXVECTOR4& b) { return a += b; }
  friend D3DXVECTOR4 operator-(D3DXVECTOR4 a, const D3DXVECTOR4& b) { return a -= b; }
  friend D3DXVECTOR4 operator*(D3DXVECTOR4 a, float f) { return a *= f; }
  friend D3DXVECTOR4 operator*(float f, D3DXVECTOR4 a) { return a *= f; }
  friend D3DXVECTOR4 operator/(D3DXVECTOR4 a, float f) { return a /= f; }
  bool operator==(const D3DXVECTOR4&) const = default;
  float x, y, z, w;
};

// Declared ahead of the struct because its operator*= calls the multiplication.
struct D3DXMATRIX;
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2);

// Adds functions but no data to D3DMATRIX. With row vectors, the fourth row, m[3], holds the
// translation.
struct D3DXMATRIX : D3DMATRIX {
  D3DXMATRIX() = default;
  // Needs 16 readable floats, taken row by row: f[6] lands in m[1][2]. Being explicit, it keeps a
  // float pointer from turning into a matrix unnoticed.
  explicit D3DXMATRIX(const float* f) {
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = f[i];
  }
  D3DXMATRIX(const D3DMATRIX& mat) : D3DMATRIX(mat) {}
  D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23, float f24,
             float f31, float f32, float f33, float f34, float f41, float f42, float f43, float f44)
      : D3DMATRIX{{{f11, f12, f13, f14, f21, f22, f23, f24, f31, f32, f33, f34, f41, f42, f43, f44}}} {}

  // Indices count from zero, unlike the member names: (3, 0) is _41. They are not checked against
  // the range.
  float& operator()(UINT row, UINT col) { return m[row][col]; }
  float operator()(UINT row, UINT col) const { return m[row][col]; }
  // Gives the 16 elements in row order, as a pointer into this matrix that is valid only as long
  // as the matrix is.
  operator float*() { return &_11; }
  operator const float*() const { return &_11; }

  // Passes this matrix as output and left input at once, so the multiplication must accept an
  // output that is also an input. The result is this times b, which applies this matrix first and
  // b second to a row vector.
  D3DXMATRIX& operator*=(const D3DXMATRIX& b) { return *D3DXMatrixMultiply(this, this, &b); }
  D3DXMATRIX& operator+=(const D3DXMATRIX& b) { return Each(b, [](float& x, float y) { x += y; }); }
  D3DXMATRIX& operator-=(const D3DXMATRIX& b) { return Each(b, [](float& x, float y) { x -= y; }); }
  // Passes itself as the second matrix only because Each needs one; the operation ignores that
  // value.
  D3DXMATRIX& operator*=(float f) { return Each(*this, [f](float& x, float) { x *= f; }); }
  D3DXMATRIX& operator/=(float f) { return *this *= 1.0f / f; }
  D3DXMATRIX operator-() const { return D3DXMATRIX(*this) *= -1.0f; }
  friend D3DXMATRIX operator*(D3DXMATRIX a, const D3DXMATRIX& b) { return a *= b; }
  friend D3DXMATRIX operator+(D3DXMATRIX a, const D3DXMATRIX& b) { return a += b; }
  friend D3DXMATRIX operator-(D3DXMATRIX a, const D3DXMATRIX& b) { return a -= b; }
  friend D3DXMATRIX operator*(D3DXMATRIX a, float f) { return a *= f; }
  friend D3DXMATRIX operator*(float f, D3DXMATRIX a) { return a *= f; }
  friend D3DXMATRIX operator/(D3DXMATRIX a, float f) { return a /= f; }
  bool operator==(const D3DXMATRIX& b) const {
    for (int i = 0; i < 16; ++i)
      if (m[i / 4][i % 4] != b.m[i / 4][i % 4]) return false;
    return true;
  }

 private:
  // Runs op on matching elements in place. Each element depends only on its own pair, and the
  // operations take the second value by copy, so b may be this same matrix: a += a doubles it.
  template <typename Op>
  D3DXMATRIX& Each(const D3DXMATRIX& b, Op op) {
    for (int i = 0; i < 16; ++i) op(m[i / 4][i % 4], b.m[i / 4][i % 4]);
    return *this;
  }
};
// Holds the types to tightly packed floats, 16 for the matrix. Adding a member or a virtual
// function would stop the build here.
static_assert(sizeof(D3DXMATRIX) == 64 && sizeof(D3DXVECTOR3) == 12 && sizeof(D3DXVECTOR4) == 16);

// Vectors.
float D3DXVec3Dot(const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2);
float D3DXVec3Length(const D3DXVECTOR3* pV);
// Saves the square root and is enough for comparing lengths: (3, 4, 0) gives 25 here and 5 from
// D3DXVec3Length.
float D3DXVec3LengthSq(const D3DXVECTOR3* pV);
// The order of the inputs matters: x cross y gives z, and swapping them negates the result.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2);
D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2);
D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2);
D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, float s);
// A zero vector stays zero.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV);
// pV1 + s (pV2 - pV1).
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2, float s);
// (x, y, z, 1) M.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM);
// (x, y, z, 1) M, divided by its w.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM);
// (x, y, z, 0) M: directions, without translation.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM);
// Uses the vector's own w instead of assuming 1 or 0, and does not divide by the resulting w.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* pOut, const D3DXVECTOR4* pV, const D3DXMATRIX* pM);
float D3DXVec4Dot(const D3DXVECTOR4* pV1, const D3DXVECTOR4* pV2);

// Matrices.
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut);
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM);
float D3DXMatrixDeterminant(const D3DXMATRIX* pM);
// Null (and pOut untouched) when the matrix has no inverse.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, float* pDeterminant, const D3DXMATRIX* pM);
// The offsets go into the fourth row, so they move points with w 1 and leave directions with w 0
// alone.
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* pOut, float sx, float sy, float sz);
// Angles in radians, clockwise looking along the axis towards the origin
// (left-handed).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* pOut, float angle);
// A quarter turn, D3DX_PI / 2, takes +z to +x; about x it takes +y to +z, and about z it takes +x
// to +y.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* pOut, float angle);
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* pOut, float angle);
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* pOut, const D3DXVECTOR3* pV, float angle);
// Roll about z first, then pitch about x, then yaw about y.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* pOut, float yaw, float pitch, float roll);
// Moves the eye to the origin and the target onto the positive z axis: with the eye at (0, 0, -5)
// looking at the origin, the origin lands at z 5. The eye and target must differ, and the up
// vector must not be parallel to the line between them.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp);
// The viewing direction becomes negative z, so the same example puts the origin at z -5.
D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp);
// Depth runs linearly from 0 at zn to 1 at zf, so the two must differ: with 1 and 101, z 51 gives
// 0.5.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* pOut, float w, float h, float zn, float zf);
// The edges l and r map to -1 and 1, as do b and t. With l 0, r 640, b 480 and t 0, pixel
// coordinates with y pointing down fit the screen.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* pOut, float l, float r, float b, float t, float zn,
                                       float zf);
// The width and height are measured at the near plane, so moving zn alone also changes the field
// of view.
D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* pOut, float w, float h, float zn, float zf);
// The angle is the full vertical one, in radians, and aspect is width over height. With D3DX_PI /
// 2 and 4/3, y is scaled by 1 and x by 0.75.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fovy, float aspect, float zn, float zf);
// Expects visible points at negative z, as D3DXMatrixLookAtRH produces them, so the two belong
// together.
D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* pOut, float fovy, float aspect, float zn, float zf);
