/*
 * Implements vector and matrix helpers for row vectors: a point is multiplied from the left,
 * translation sits in the fourth row, and in a product the left matrix acts first. The point and
 * normal transforms all go through D3DXVec4Transform and differ in the w they supply and in what
 * they do with the resulting one. Results are worked out in temporaries before *out is written, so
 * out may be one of the inputs. Functions return out, which lets calls be nested; only
 * D3DXMatrixInverse can return null instead.
 */
#include <d3dx8/math.h>

#include <cmath>

namespace {

D3DXMATRIX Rows(float a11, float a12, float a13, float a14, float a21, float a22, float a23, float a24,
                float a31, float a32, float a33, float a34, float a41, float a42, float a43, float a44) {
  return D3DXMATRIX(a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34, a41, a42, a43, a44);
}

// The view matrix whose rows of the upper 3x3 are the camera's axes as
// columns, with the eye moved to the origin.
D3DXMATRIX ViewFromAxes(const D3DXVECTOR3& x, const D3DXVECTOR3& y, const D3DXVECTOR3& z,
                        const D3DXVECTOR3& eye) {
  // A point p comes out as the dot products of p - eye with the three axes; the fourth row
  // supplies the -eye part.
  return Rows(x.x, y.x, z.x, 0,  //
              x.y, y.y, z.y, 0,  //
              x.z, y.z, z.z, 0,  //
              -D3DXVec3Dot(&x, &eye), -D3DXVec3Dot(&y, &eye), -D3DXVec3Dot(&z, &eye), 1);
}

// Builds the axes by cross products: x from up and forward, then y from forward and x. y needs no
// normalizing, as those two are perpendicular unit vectors. up need not be perpendicular to
// forward but must not be parallel to it, or x and y vanish.
D3DXMATRIX* LookAt(D3DXMATRIX* out, const D3DXVECTOR3& eye, D3DXVECTOR3 forward, const D3DXVECTOR3& up) {
  D3DXVECTOR3 x, y;
  D3DXVec3Normalize(&forward, &forward);
  D3DXVec3Cross(&x, &up, &forward);
  D3DXVec3Normalize(&x, &x);
  D3DXVec3Cross(&y, &forward, &x);
  *out = ViewFromAxes(x, y, forward, eye);
  return out;
}

// 2x2 minors of rows (r0, r1) over columns (c0, c1).
float Minor2(const D3DXMATRIX& m, int r0, int r1, int c0, int c1) {
  return m.m[r0][c0] * m.m[r1][c1] - m.m[r0][c1] * m.m[r1][c0];
}

}  // namespace

float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }
float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return D3DXVec3Dot(v, v); }
float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(D3DXVec3LengthSq(v)); }

D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
  return out;
}

D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = *a + *b;
  return out;
}

D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = *a - *b;
  return out;
}

D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s) {
  *out = *v * s;
  return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
  // A zero vector has no direction and stays zero instead of being divided by its length.
  const float length = D3DXVec3Length(v);
  *out = length > 0 ? *v / length : D3DXVECTOR3(0, 0, 0);
  return out;
}

D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s) {
  *out = *a + s * (*b - *a);
  return out;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
  const D3DXVECTOR4 in = *v;
  float r[4];
  // Component c is the dot product of the vector with column c, so the translation row counts in
  // proportion to w.
  for (int c = 0; c < 4; ++c) r[c] = in.x * m->m[0][c] + in.y * m->m[1][c] + in.z * m->m[2][c] + in.w * m->m[3][c];
  *out = D3DXVECTOR4(r[0], r[1], r[2], r[3]);
  return out;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  const D3DXVECTOR4 in(v->x, v->y, v->z, 1);
  return D3DXVec4Transform(out, &in, m);
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  // The divide by w matters for projection matrices; for affine ones w is 1. Under a perspective
  // matrix, a point in the eye's plane has w = 0 and no finite result.
  D3DXVECTOR4 r;
  D3DXVec3Transform(&r, v, m);
  *out = D3DXVECTOR3(r.x, r.y, r.z) / r.w;
  return out;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  // With w = 0 the translation row drops out. m is applied as it is, so under uneven scaling
  // surface normals need the inverse transpose passed in.
  const D3DXVECTOR4 in(v->x, v->y, v->z, 0);
  D3DXVECTOR4 r;
  D3DXVec4Transform(&r, &in, m);
  *out = D3DXVECTOR3(r.x, r.y, r.z);
  return out;
}

float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  *out = Rows(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  D3DXMATRIX t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t.m[r][c] = m->m[c][r];
  *out = t;
  return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  // Collected apart from *out, since every entry needs a whole row of a and column of b unchanged.
  D3DXMATRIX p;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      p.m[r][c] = a->m[r][0] * b->m[0][c] + a->m[r][1] * b->m[1][c] + a->m[r][2] * b->m[2][c] +
                  a->m[r][3] * b->m[3][c];
  *out = p;
  return out;
}

float D3DXMatrixDeterminant(const D3DXMATRIX* m) {
  // Laplace expansion by the top two rows against the bottom two.
  const D3DXMATRIX& a = *m;
  // Each term pairs two columns in the top rows with the other two in the bottom rows; its sign is
  // minus when the top pair's column indices add up to an even number, as for 0 and 2.
  return Minor2(a, 0, 1, 0, 1) * Minor2(a, 2, 3, 2, 3) - Minor2(a, 0, 1, 0, 2) * Minor2(a, 2, 3, 1, 3) +
         Minor2(a, 0, 1, 0, 3) * Minor2(a, 2, 3, 1, 2) + Minor2(a, 0, 1, 1, 2) * Minor2(a, 2, 3, 0, 3) -
         Minor2(a, 0, 1, 1, 3) * Minor2(a, 2, 3, 0, 2) + Minor2(a, 0, 1, 2, 3) * Minor2(a, 2, 3, 0, 1);
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
  // The adjugate over the determinant; cofactor (r, c) is the signed
  // determinant of the 3x3 left when row r and column c are struck out.
  const D3DXMATRIX& a = *m;
  auto cofactor = [&a](int r, int c) {
    int rows[3], cols[3];
    // Lists the three rows that remain: striking out r = 1 gives 0, 2, 3. The columns follow in
    // the same way.
    for (int i = 0, j = 0; i < 4; ++i)
      if (i != r) rows[j++] = i;
    for (int i = 0, j = 0; i < 4; ++i)
      if (i != c) cols[j++] = i;
    auto at = [&](int i, int j) { return a.m[rows[i]][cols[j]]; };
    const float det3 = at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
                       at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
                       at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
    return (r + c) % 2 ? -det3 : det3;
  };
  D3DXMATRIX inverse;
  float det = 0;
  for (int c = 0; c < 4; ++c) det += a.m[0][c] * cofactor(0, c);
  // Written before the test below, so the caller gets the determinant even when there is no
  // inverse; *out is then left untouched.
  if (determinant) *determinant = det;
  if (det == 0 || !std::isfinite(det)) return nullptr;
  // The indices are swapped on the left because the adjugate is the transpose of the cofactor
  // matrix.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) inverse.m[c][r] = cofactor(r, c) / det;
  *out = inverse;
  return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  *out = Rows(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  *out = Rows(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
  // A positive angle turns +y towards +z: at 90 degrees (0, 1, 0) becomes (0, 0, 1).
  const float c = std::cos(angle), s = std::sin(angle);
  *out = Rows(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
  // A positive angle turns +z towards +x, hence the minus sign in the first row.
  const float c = std::cos(angle), s = std::sin(angle);
  *out = Rows(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = Rows(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
  D3DXVECTOR3 v;
  // The formula holds for unit axes only. With axis (1, 0, 0) it reduces to D3DXMatrixRotationX's
  // matrix.
  D3DXVec3Normalize(&v, axis);
  const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  *out = Rows(t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0,  //
              t * v.x * v.y - s * v.z, t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0,  //
              t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x, t * v.z * v.z + c, 0,  //
              0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  D3DXMATRIX z, x, y;
  // Roll is applied first, then pitch, then yaw; changing the order of the product changes the
  // orientation.
  D3DXMatrixRotationZ(&z, roll);
  D3DXMatrixRotationX(&x, pitch);
  D3DXMatrixRotationY(&y, yaw);
  *out = z * x * y;
  return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  return LookAt(out, *eye, *at - *eye, *up);
}

D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  // The direction is reversed, so the target ends up on the negative z axis, where
  // D3DXMatrixPerspectiveFovRH expects it.
  return LookAt(out, *eye, *eye - *at, *up);
}

// Maps depth zn to 0 and zf to 1 linearly: with zn = 1 and zf = 5, z = 3 gives 3/4 - 1/4 = 0.5.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = Rows(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / (zf - zn), 0, 0, 0, zn / (zn - zf), 1);
  return out;
}

// The fourth row shifts the box's middle to the origin, so l and r land on -1 and 1, as do b and
// t.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn,
                                       float zf) {
  *out = Rows(2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, 1 / (zf - zn), 0,  //
              (l + r) / (l - r), (t + b) / (b - t), zn / (zn - zf), 1);
  return out;
}

// w and h are measured at the near plane. The output w is the view z, so depth is not linear after
// the divide: with zn = 1 and zf = 5, z = 3 gives 2.5 / 3, about 0.83.
D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = Rows(2 * zn / w, 0, 0, 0, 0, 2 * zn / h, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, zn * zf / (zn - zf), 0);
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf) {
  // fovy is the full vertical angle in radians: a right angle gives yScale 1, and an aspect of 2
  // then halves xScale to 0.5.
  const float yScale = 1 / std::tan(fovy / 2), xScale = yScale / aspect;
  *out = Rows(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0);
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf) {
  // Visible points have negative z here, so the -1 makes the output w positive: with zn = 1 and zf
  // = 5, z = -5 gives depth 5 / 5 = 1.
  const float yScale = 1 / std::tan(fovy / 2), xScale = yScale / aspect;
  *out = Rows(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zn - zf), -1, 0, 0, zn * zf / (zn - zf), 0);
  return out;
}
