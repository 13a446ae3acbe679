/*
 * Checks the D3DX matrix and vector functions against results worked out by hand. Vectors are rows
 * multiplied from the left, so a translation sits in the last matrix row, and in a product the
 * left factor acts first. Many cases push a point through Coord and compare where it lands within
 * a small tolerance, while results made of small whole numbers are compared exactly. The tests
 * share no state and can run in any order.
 */
#include <d3dx8.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tolerance is absolute, not relative. The row and column go into the message because a
// failure is otherwise reported at the same source line for all sixteen elements.
void ExpectMatrixNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, float tolerance = 1e-5f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual(r, c), expected(r, c), tolerance) << "at " << r << "," << c;
}

void ExpectVectorNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Relies on the call returning its output pointer; the result is copied out before the local goes
// away.
D3DXVECTOR3 Coord(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
  D3DXVECTOR3 out;
  return *D3DXVec3TransformCoord(&out, &v, &m);
}

TEST(Math, CameraMatricesOfTheRenderers) {
  // Eye 10 units in front of the origin, looking at it: a plain move along z.
  D3DXMATRIX view, projection;
  const D3DXVECTOR3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
  ASSERT_EQ(D3DXMatrixLookAtLH(&view, &eye, &at, &up), &view);
  ExpectMatrixNear(view, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1));
  // Depth runs from 1 to 1000, so z is scaled by 1/999 and shifted by -1/999. A point at world z =
  // 0 has view depth 10 and lands at (10 - 1) / 999.
  D3DXMatrixOrthoLH(&projection, 640, 480, 1, 1000);
  ExpectMatrixNear(projection, D3DXMATRIX(2.f / 640, 0, 0, 0, 0, 2.f / 480, 0, 0, 0, 0, 1.f / 999, 0, 0, 0,
                                          -1.f / 999, 1));
  // A corner of a 640x480 quad at z = 0 lands on the corner of clip space.
  ExpectVectorNear(Coord(D3DXVECTOR3(320, 240, 0), view * projection), D3DXVECTOR3(1, 1, 9.f / 999));
  ExpectVectorNear(Coord(D3DXVECTOR3(-320, -240, 0), view * projection), D3DXVECTOR3(-1, -1, 9.f / 999));
}

TEST(Math, LookAtBuildsAnOrthonormalBasis) {
  D3DXMATRIX view;
  const D3DXVECTOR3 eye(3, 4, 5), at(-1, 2, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  // The eye goes to the origin and the target onto the +z axis.
  ExpectVectorNear(Coord(eye, view), D3DXVECTOR3(0, 0, 0));
  D3DXVECTOR3 target = Coord(at, view);
  EXPECT_NEAR(target.x, 0, 1e-5f);
  EXPECT_NEAR(target.y, 0, 1e-5f);
  // The target lies (-4, -2, -5) away from the eye, and a view matrix keeps distances, so z is the
  // root of 45, about 6.708.
  EXPECT_NEAR(target.z, std::sqrt(16.f + 4 + 25), 1e-4f);
  // The right-handed view looks down -z, so the same distance comes back negated.
  D3DXMatrixLookAtRH(&view, &eye, &at, &up);
  EXPECT_NEAR(Coord(at, view).z, -std::sqrt(16.f + 4 + 25), 1e-4f);
}

TEST(Math, PerspectiveProjections) {
  D3DXMATRIX m;
  // A 90 degree field of view gives a y scale of cot(45) = 1, and the aspect of 2 halves it for x.
  // Depth uses 11 / (11 - 1) = 1.1, with -1.1 as the offset.
  D3DXMatrixPerspectiveFovLH(&m, D3DX_PI / 2, 2, 1, 11);
  ExpectMatrixNear(m, D3DXMATRIX(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0));
  // Near plane to depth 0, far plane to depth 1.
  EXPECT_NEAR(Coord(D3DXVECTOR3(0, 0, 1), m).z, 0, 1e-6f);
  EXPECT_NEAR(Coord(D3DXVECTOR3(0, 0, 11), m).z, 1, 1e-6f);
  D3DXMatrixPerspectiveFovRH(&m, D3DX_PI / 2, 2, 1, 11);
  EXPECT_NEAR(Coord(D3DXVECTOR3(0, 0, -11), m).z, 1, 1e-6f);
  // This form takes the width and height of the view volume at the near plane, so (1, 2) at z = 1
  // is its corner.
  D3DXMatrixPerspectiveLH(&m, 2, 4, 1, 11);
  ExpectVectorNear(Coord(D3DXVECTOR3(1, 2, 1), m), D3DXVECTOR3(1, 1, 0));
  // Passing a bottom of 480 and a top of 0 turns y over, giving pixel coordinates whose origin is
  // the upper left corner.
  D3DXMatrixOrthoOffCenterLH(&m, 0, 640, 480, 0, 0, 1);
  ExpectVectorNear(Coord(D3DXVECTOR3(0, 0, 0.5f), m), D3DXVECTOR3(-1, 1, 0.5f));
  ExpectVectorNear(Coord(D3DXVECTOR3(640, 480, 1), m), D3DXVECTOR3(1, -1, 1));
}

struct RotationCase {
  D3DXMATRIX* (*rotate)(D3DXMATRIX*, float);
  D3DXVECTOR3 axis, from, to;  // a quarter turn takes `from` to `to`
};

TEST(Math, RotationsTurnClockwiseLookingDownTheAxis) {
  const RotationCase cases[] = {
      {D3DXMatrixRotationX, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {D3DXMatrixRotationY, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {D3DXMatrixRotationZ, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    D3DXMATRIX m, axis;
    c.rotate(&m, D3DX_PI / 2);
    ExpectVectorNear(Coord(c.from, m), c.to);
    // The same turn about the same axis given as a (longer) vector.
    const D3DXVECTOR3 longAxis = c.axis * 3;
    // The axis has length 3, so the matrices agree only if the function normalizes it. At 0.7
    // radians sine and cosine are both non-zero and differ, which a quarter turn would not give.
    D3DXMatrixRotationAxis(&axis, &longAxis, 0.7f);
    c.rotate(&m, 0.7f);
    ExpectMatrixNear(axis, m);
  }
  // A third of a turn about (1, 1, 1) cycles the axes.
  D3DXMATRIX m;
  const D3DXVECTOR3 diagonal(1, 1, 1);
  D3DXMatrixRotationAxis(&m, &diagonal, 2 * D3DX_PI / 3);
  ExpectVectorNear(Coord(D3DXVECTOR3(1, 0, 0), m), D3DXVECTOR3(0, 1, 0));
  ExpectVectorNear(Coord(D3DXVECTOR3(0, 0, 1), m), D3DXVECTOR3(1, 0, 0));
}

TEST(Math, YawPitchRollIsRollThenPitchThenYaw) {
  D3DXMATRIX ypr, z, x, y;
  D3DXMatrixRotationYawPitchRoll(&ypr, 0.3f, -0.5f, 1.1f);
  D3DXMatrixRotationZ(&z, 1.1f);
  D3DXMatrixRotationX(&x, -0.5f);
  D3DXMatrixRotationY(&y, 0.3f);
  // The arguments come as yaw, pitch, roll, but the roll about z acts first and so stands
  // leftmost.
  ExpectMatrixNear(ypr, z * x * y);
}

TEST(Math, InverseTransposeMultiply) {
  D3DXMATRIX r, s, t, m, inverse, product, identity;
  D3DXMatrixIdentity(&identity);
  D3DXMatrixRotationYawPitchRoll(&r, 0.4f, 1.2f, -0.7f);
  D3DXMatrixScaling(&s, 2, 3, 4);
  D3DXMatrixTranslation(&t, 5, -6, 7);
  m = s * r * t;
  float determinant = 0;
  ASSERT_EQ(D3DXMatrixInverse(&inverse, &determinant, &m), &inverse);
  // The scaling contributes 2 * 3 * 4 = 24; rotation and translation each have determinant 1.
  EXPECT_NEAR(determinant, 24, 1e-3f);
  EXPECT_NEAR(D3DXMatrixDeterminant(&m), 24, 1e-3f);
  ExpectMatrixNear(*D3DXMatrixMultiply(&product, &m, &inverse), identity);
  // A matrix that flattens space has no inverse; the output stays as it was.
  D3DXMATRIX flat, untouched = identity;
  D3DXMatrixScaling(&flat, 1, 0, 1);
  EXPECT_EQ(D3DXMatrixInverse(&untouched, nullptr, &flat), nullptr);
  EXPECT_EQ(untouched, identity);
  // Transpose and multiply work in place.
  D3DXMATRIX a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16), b = a;
  D3DXMatrixTranspose(&b, &b);
  EXPECT_EQ(b, D3DXMATRIX(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
  D3DXMATRIX c = a;
  // The output is also the left operand, so the product must not overwrite elements it still has
  // to read.
  D3DXMatrixMultiply(&c, &c, &b);  // a * transpose(a): row dot products
  EXPECT_EQ(c(0, 0), 30.f);
  EXPECT_EQ(c(1, 2), 5 * 9 + 6 * 10 + 7 * 11 + 8 * 12.f);
  EXPECT_EQ(c, a * b);
  EXPECT_EQ(a + a, a * 2.f);
  EXPECT_EQ(a - a, D3DXMATRIX(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

TEST(Math, VectorHelpers) {
  D3DXVECTOR3 v;
  const D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0), p(3, 4, 0), zero(0, 0, 0);
  EXPECT_EQ(*D3DXVec3Cross(&v, &x, &y), D3DXVECTOR3(0, 0, 1));
  EXPECT_EQ(D3DXVec3Dot(&p, &p), 25.f);
  EXPECT_EQ(D3DXVec3Length(&p), 5.f);
  ExpectVectorNear(*D3DXVec3Normalize(&v, &p), D3DXVECTOR3(0.6f, 0.8f, 0));
  // A zero vector has no direction; it must come back as zero, not as the NaN of a division by its
  // length.
  EXPECT_EQ(*D3DXVec3Normalize(&v, &zero), zero);
  EXPECT_EQ(*D3DXVec3Lerp(&v, &x, &p, 0.5f), D3DXVECTOR3(2, 2, 0));
  D3DXMATRIX t, projection;
  D3DXMatrixTranslation(&t, 10, 20, 30);
  EXPECT_EQ(*D3DXVec3TransformNormal(&v, &p, &t), p);
  EXPECT_EQ(*D3DXVec3TransformCoord(&v, &p, &t), D3DXVECTOR3(13, 24, 30));
  D3DXVECTOR4 h;
  const D3DXVECTOR4 p4(3, 4, 0, 2);
  // The translation is weighted by w = 2: 3 + 2 * 10 = 23, 4 + 2 * 20 = 44 and 2 * 30 = 60.
  EXPECT_EQ(*D3DXVec4Transform(&h, &p4, &t), D3DXVECTOR4(23, 44, 60, 2));
  EXPECT_EQ(*D3DXVec3Transform(&h, &p, &t), D3DXVECTOR4(13, 24, 30, 1));
  // TransformCoord divides by w.
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1, 1, 100);
  const D3DXVECTOR3 far(50, 50, 100);
  ExpectVectorNear(*D3DXVec3TransformCoord(&v, &far, &projection), D3DXVECTOR3(0.5f, 0.5f, 1));
}

}  // namespace
