// Fixed-function lighting and texture-coordinate generation on a sphere,
// against the lighting equation evaluated at each sampled pixel.
#include <cmath>

#include "device_fixture.h"

namespace d3d8test {
namespace {

// Serves both as vertex data and for the reference calculation, so it must stay three packed
// floats.
struct Vec {
  float x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(float s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The vector must not have zero length, or this divides by zero.
Vec Normalize(Vec a) { return (1.0f / std::sqrt(Dot(a, a))) * a; }

// Draws a unit sphere centred 5 units in front of the camera and works out which surface point
// each pixel shows. A test sets its states, calls DrawSphere, reads the back buffer and compares
// sampled pixels with values computed from SurfaceAt. The projection in SetUp and the arithmetic
// in SurfaceAt are inverses of each other and must change together.
class LightingTest : public DeviceTest {
 protected:
  static constexpr float kCentreZ = 5.0f;
  static constexpr float kRadiusPixels = 20.0f;

  // The member order and the 24 byte size match D3DFVF_XYZ | D3DFVF_NORMAL, which DrawSphere
  // selects.
  struct SphereVertex {
    Vec position, normal;
  };

  // The base SetUp must run first: it creates the device and turns depth and culling off, and both
  // are turned on again below.
  void SetUp() override {
    DeviceTest::SetUp();
    BuildSphere(32, 64);
    // Orthographic: x and y scaled to kRadiusPixels, z 3..7 to depth 0..1.
    D3DMATRIX projection{};
    // 20 / 32 = 0.625, so a point at x = 1 lands 0.625 of the half width from the centre, at pixel
    // 32 + 20 = 52.
    projection._11 = kRadiusPixels / (kWidth / 2.0f);
    projection._22 = kRadiusPixels / (kHeight / 2.0f);
    // Depth is 0.25 z - 0.75. The sphere spans z 4 to 6 and so takes depths 0.25 to 0.75, clear of
    // both clip planes.
    projection._33 = 0.25f;
    projection._43 = -0.75f;
    projection._44 = 1.0f;
    D3DMATRIX world{};
    world._11 = world._22 = world._33 = world._44 = 1.0f;
    // Only the world matrix moves the sphere; no view matrix is set, so world space doubles as
    // camera space.
    world._43 = kCentreZ;
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetTransform(D3DTS_WORLD, &world);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  }
  // The buffers are unbound and released before the base class releases the device, because it
  // expects a final count of zero.
  void TearDown() override {
    device_->SetStreamSource(0, nullptr, 0);
    device_->SetIndices(nullptr, 0);
    if (indices_) indices_->Release();
    if (vertices_) vertices_->Release();
    DeviceTest::TearDown();
  }

  // Builds rings from the +y pole to the -y pole. The column at s == segments repeats the first
  // one to close the seam. Indices are 16 bit, so (rings + 1) * (segments + 1) may not exceed
  // 65536; 32 by 64 gives 33 * 65 = 2145 vertices and 4096 triangles.
  void BuildSphere(int rings, int segments) {
    std::vector<SphereVertex> v;
    for (int r = 0; r <= rings; ++r) {
      const float theta = 3.14159265f * r / rings;
      for (int s = 0; s <= segments; ++s) {
        const float phi = 2 * 3.14159265f * s / segments;
        const Vec n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        // On a unit sphere around the origin the position is also the outward normal.
        v.push_back({n, n});
      }
    }
    std::vector<WORD> i;
    for (int r = 0; r < rings; ++r) {
      for (int s = 0; s < segments; ++s) {
        // a is a vertex on this ring and b the one below it on the next: ring 1, segment 2 with 64
        // segments gives a = 67 and b = 132. At the poles one triangle of each pair collapses to
        // no area and draws nothing.
        const WORD a = static_cast<WORD>(r * (segments + 1) + s), b = static_cast<WORD>(a + segments + 1);
        // Clockwise as seen from the camera (front faces in Direct3D).
        i.insert(i.end(), {a, static_cast<WORD>(a + 1), b, b, static_cast<WORD>(a + 1), static_cast<WORD>(b + 1)});
      }
    }
    vertexCount_ = static_cast<UINT>(v.size());
    triangles_ = static_cast<UINT>(i.size() / 3);
    device_->CreateVertexBuffer(static_cast<UINT>(v.size() * sizeof(SphereVertex)), 0, 0, D3DPOOL_MANAGED, &vertices_);
    device_->CreateIndexBuffer(static_cast<UINT>(i.size() * 2), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices_);
    BYTE* p = nullptr;
    // Offset and size of zero lock the whole buffer.
    vertices_->Lock(0, 0, &p, 0);
    std::copy(v.begin(), v.end(), reinterpret_cast<SphereVertex*>(p));
    vertices_->Unlock();
    indices_->Lock(0, 0, &p, 0);
    std::copy(i.begin(), i.end(), reinterpret_cast<WORD*>(p));
    indices_->Unlock();
  }

  // Uses whatever lights, material and stage states are current, so tests set them first. It
  // clears colour and depth itself and can be called repeatedly.
  void DrawSphere() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
    device_->SetStreamSource(0, vertices_, sizeof(SphereVertex));
    device_->SetIndices(indices_, 0);
    ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, vertexCount_, 0, triangles_), D3D_OK);
  }

  // The camera-space surface point seen at pixel (px, py), if on the sphere's inner part.
  bool SurfaceAt(UINT px, UINT py, Vec& point, Vec& normal) const {
    // Undoes the projection: pixel (42, 24) gives x = 0.5 and y = 0. The y term is reversed
    // because rows count downwards. No half pixel is added, since Direct3D 8 puts pixel centres on
    // whole coordinates.
    const float x = (px - kWidth / 2.0f) / kRadiusPixels, y = (kHeight / 2.0f - py) / kRadiusPixels;
    const float rr = x * x + y * y;
    // Leaves out the rim beyond about 16.7 of the 20 pixels, where the surface turns away steeply
    // and a tiny shift changes the normal a lot.
    if (rr > 0.7f) return false;
    // The camera looks along +z, so the visible half has normals with negative z. For x = 0.5, y =
    // 0 the normal's z is -0.866 and the point's z is 4.134.
    normal = {x, y, -std::sqrt(1 - rr)};
    point = {x, y, kCentreZ + normal.z};
    return true;
  }

  IDirect3DVertexBuffer8* vertices_ = nullptr;
  IDirect3DIndexBuffer8* indices_ = nullptr;
  UINT vertexCount_ = 0, triangles_ = 0;
};

// Expected colours are the sum of emissive, ambient, and the diffuse parts of both lights.
// Material specular is zero, so no highlight enters the sum.
TEST_F(LightingTest, DirectionalAndPointLightFollowTheLightingEquation) {
  const D3DMATERIAL8 material{{1.0f, 0.8f, 0.6f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}, {}, {0.05f, 0.0f, 0.0f, 0.0f}, 0.0f};
  D3DLIGHT8 sun{};
  sun.Type = D3DLIGHT_DIRECTIONAL;
  sun.Diffuse = {0.6f, 0.5f, 0.4f, 1.0f};
  // Deliberately not of unit length: the expected value uses the normalized opposite direction, so
  // the device has to normalize it too.
  sun.Direction = {0.5f, -0.5f, 1.0f};
  D3DLIGHT8 lamp{};
  lamp.Type = D3DLIGHT_POINT;
  lamp.Diffuse = {0.3f, 0.4f, 0.5f, 1.0f};
  lamp.Position = {2.0f, 2.0f, 2.0f};
  lamp.Range = 100.0f;
  // Attenuation is 1 / (0.5 + 0.1 d), which exceeds 1 for near points: d = 4 gives about 1.11, and
  // the reference does not clamp it.
  lamp.Attenuation0 = 0.5f;
  lamp.Attenuation1 = 0.1f;
  device_->SetRenderState(D3DRS_LIGHTING, TRUE);
  device_->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
  device_->SetMaterial(&material);
  device_->SetLight(0, &sun);
  // Slot 3 leaves a gap after slot 0, so enabled lights need not be contiguous.
  device_->SetLight(3, &lamp);
  device_->LightEnable(0, TRUE);
  device_->LightEnable(3, TRUE);
  // The second argument defaults to the current colour, which at stage 0 is the lit diffuse
  // colour, so no texture is needed.
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  DrawSphere();
  const auto pixels = ReadBackBuffer();

  const Vec toSun = Normalize({-0.5f, 0.5f, -1.0f});
  const float ambient = 0x40 / 255.0f;
  int checked = 0;
  for (UINT py = 0; py < kHeight; py += 3) {
    for (UINT px = 0; px < kWidth; px += 3) {
      Vec p, n;
      if (!SurfaceAt(px, py, p, n)) continue;
      const Vec toLamp = Vec{2, 2, 2} - p;
      const float d = std::sqrt(Dot(toLamp, toLamp));
      const float att = 1.0f / (0.5f + 0.1f * d);
      const float sunTerm = std::max(0.0f, Dot(n, toSun));
      const float lampTerm = att * std::max(0.0f, Dot(n, (1.0f / d) * toLamp));
      const float lit[3] = {0.05f + 0.5f * ambient + 1.0f * (0.6f * sunTerm + 0.3f * lampTerm),
                            0.5f * ambient + 0.8f * (0.5f * sunTerm + 0.4f * lampTerm),
                            0.5f * ambient + 0.6f * (0.4f * sunTerm + 0.5f * lampTerm)};
      // Saturates at 1 and rounds to the nearest level, as in 0.251 to 64.
      auto level = [](float v) { return static_cast<int>(std::min(1.0f, v) * 255.0f + 0.5f); };
      const std::uint32_t expected = D3DCOLOR_XRGB(level(lit[0]), level(lit[1]), level(lit[2]));
      // Four levels of tolerance allow for the drawn sphere being made of flat triangles while the
      // reference uses the exact surface.
      EXPECT_LE(MaxChannelDifference(Pixel(pixels, px, py), expected), 4) << px << "," << py;
      ++checked;
    }
  }
  // Guards against passing without comparing anything, should SurfaceAt reject the pixels.
  EXPECT_GT(checked, 50);
  // Turning the lights off leaves emissive plus ambient.
  device_->LightEnable(0, FALSE);
  device_->LightEnable(3, FALSE);
  DrawSphere();
  // Red is (0.05 + 0.1255) * 255, rounded to 45; green and blue have no emissive part and come to
  // 32. The middle pixel is enough, because without lights the colour is uniform.
  const int flat = static_cast<int>((0.05f + 0.5f * ambient) * 255 + 0.5f);
  EXPECT_LE(MaxChannelDifference(ReadBackBuffer()[(kHeight / 2) * kWidth + kWidth / 2],
                                 D3DCOLOR_XRGB(flat, static_cast<int>(0.5f * ambient * 255 + 0.5f),
                                               static_cast<int>(0.5f * ambient * 255 + 0.5f))),
            1);
}

// Each texel's colour states its own position, so a drawn pixel reveals the coordinates that were
// generated for it. With 256 texels a side, one level of colour equals one texel.
TEST_F(LightingTest, GeneratedCoordinatesMapAnEnvironmentOntoTheSphere) {
  // Red encodes u, green encodes v.
  constexpr UINT kSize = 256;
  std::vector<std::uint32_t> texels(kSize * kSize);
  for (UINT y = 0; y < kSize; ++y) {
    for (UINT x = 0; x < kSize; ++x) texels[y * kSize + x] = D3DCOLOR_ARGB(255, x, y, 0);
  }
  IDirect3DTexture8* environment = MakeTexture(kSize, kSize, texels);
  device_->SetTexture(0, environment);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  // Linear filtering makes the colour follow the coordinate between texels, which the expected
  // value below assumes.
  device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  device_->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
  device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  D3DMATRIX toUv{};  // u = 0.5 x + 0.5, v = -0.5 y + 0.5 of the generated vector
  toUv._11 = 0.5f;
  // Negative because v grows downwards: a vector with y = 1 maps to v = 0, the top row.
  toUv._22 = -0.5f;
  toUv._41 = 0.5f;
  toUv._42 = 0.5f;
  toUv._33 = toUv._44 = 1.0f;
  device_->SetTransform(D3DTS_TEXTURE0, &toUv);
  const struct {
    DWORD index;
    Vec (*vector)(Vec point, Vec normal);
  } cases[] = {
      {D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR,
       [](Vec p, Vec n) {
         const Vec e = Normalize(Vec{0, 0, 0} - p);  // towards the viewer at the origin
         // Mirrors the direction to the viewer about the normal. At the sphere's centre e and n
         // are both (0, 0, -1), so the result is too, and u = v = 0.5.
         return 2 * Dot(e, n) * n - e;
       }},
      {D3DTSS_TCI_CAMERASPACENORMAL, [](Vec, Vec n) { return n; }},
      {D3DTSS_TCI_CAMERASPACEPOSITION, [](Vec p, Vec) { return p; }},
  };
  for (const auto& c : cases) {
    device_->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, c.index);
    DrawSphere();
    const auto pixels = ReadBackBuffer();
    int checked = 0;
    for (UINT py = 0; py < kHeight; py += 3) {
      for (UINT px = 0; px < kWidth; px += 3) {
        Vec p, n;
        if (!SurfaceAt(px, py, p, n)) continue;
        const Vec r = c.vector(p, n);
        // Texel i has its centre at (i + 0.5) / 256, hence the half texel taken off: t = 0.5 gives
        // 127.5, rounded to 128. The clamp matches the clamp addressing set above.
        auto texel = [](float t) { return static_cast<int>(std::clamp(t * kSize - 0.5f, 0.0f, 255.0f) + 0.5f); };
        const std::uint32_t expected = D3DCOLOR_XRGB(texel(0.5f * r.x + 0.5f), texel(-0.5f * r.y + 0.5f), 0);
        EXPECT_LE(MaxChannelDifference(Pixel(pixels, px, py), expected), 4)
            << "generation " << std::hex << c.index << " at " << std::dec << px << "," << py;
        ++checked;
      }
    }
    EXPECT_GT(checked, 50);
  }
  // Unbinding and then releasing returns the reference that MakeTexture handed over, as the count
  // check in TearDown requires.
  device_->SetTexture(0, nullptr);
  environment->Release();
}

}  // namespace
}  // namespace d3d8test
