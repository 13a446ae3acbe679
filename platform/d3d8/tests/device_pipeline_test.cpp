// The rest of the fixed-function pipeline: fog, specular and spot lights,
// flat shading, fill mode, texture-stage arguments.
#include <bit>
#include <cmath>

#include "device_fixture.h"

namespace d3d8test {
namespace {

// The fields follow the order and sizes that kColourFvf declares, three position floats and then
// one packed colour. sizeof(ColourVertex) is passed as the stride, so a field added here needs a
// matching flag there.
struct ColourVertex {
  float x, y, z;
  D3DCOLOR diffuse;
};
constexpr DWORD kColourFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Stage 0 passes on its second argument, which by Direct3D default is the current colour, meaning
// the vertex or lit colour in stage 0. The pixels read back therefore show what lighting, shading
// or fog made of the vertices, with no texture in between.
class PipelineTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  }
  // A quad over all of clip space at depth z (identity transforms).
  void DrawClipQuad(float z, D3DCOLOR colour) {
    // Strip order is top left, top right, bottom left, bottom right. The first triangle runs
    // clockwise on screen, which D3DCULL_CCW keeps.
    const ColourVertex quad[4] = {{-1, 1, z, colour}, {1, 1, z, colour}, {-1, -1, z, colour}, {1, -1, z, colour}};
    device_->SetVertexShader(kColourFvf);
    // A failed ASSERT leaves only this helper, so the calling test goes on to its own pixel check.
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColourVertex)), D3D_OK);
  }
  // Each call reads back the whole buffer, so tests that look at several pixels keep one copy
  // instead.
  std::uint32_t Centre() { return Pixel(ReadBackBuffer(), kWidth / 2, kHeight / 2); }
};

TEST_F(PipelineTest, LinearFogBlendsTowardTheFogColour) {
  device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  device_->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
  // Render states are DWORDs, so the float's bits are passed. A plain conversion would turn 1.0f
  // into the integer 1, which read as a float is almost zero.
  device_->SetRenderState(D3DRS_FOGSTART, std::bit_cast<DWORD>(0.0f));
  device_->SetRenderState(D3DRS_FOGEND, std::bit_cast<DWORD>(1.0f));
  const struct {
    D3DRENDERSTATETYPE mode;
    float z;
  } cases[] = {{D3DRS_FOGVERTEXMODE, 0.25f}, {D3DRS_FOGVERTEXMODE, 0.75f}, {D3DRS_FOGTABLEMODE, 0.25f},
               {D3DRS_FOGTABLEMODE, 0.75f}};
  for (const auto& c : cases) {
    // Both modes are switched off first. Otherwise the table fog cases would run with vertex fog
    // left on from the cases before them.
    device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
    device_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    device_->SetRenderState(c.mode, D3DFOG_LINEAR);
    DrawClipQuad(c.z, 0xFFFF0000);
    // With identity transforms eye depth and depth are both z; f = (end - z) / (end - start).
    const float f = 1.0f - c.z;
    // At z = 0.25, f is 0.75: red is 191.25 + 0.5, cut to 191, and blue is 63.75 + 0.5, cut to 64.
    // At z = 0.75 the two swap.
    const std::uint32_t expected =
        D3DCOLOR_XRGB(static_cast<int>(255 * f + 0.5f), 0, static_cast<int>(255 * (1 - f) + 0.5f));
    EXPECT_LE(MaxChannelDifference(Centre(), expected), 2) << c.mode << " z " << c.z;
  }
}

TEST_F(PipelineTest, SpotLightWithSpecularFollowsTheEquationAtEachVertex) {
  // Lighting is per vertex: single-pixel points show each vertex's colour.
  struct LitVertex {
    float x, y, z, nx, ny, nz;
  };
  D3DLIGHT8 spot{};
  spot.Type = D3DLIGHT_SPOT;
  spot.Diffuse = {0.5f, 0.5f, 0.5f, 1};
  spot.Specular = {0.25f, 0.25f, 0.25f, 1};
  spot.Position = {0, 0, -2};
  spot.Direction = {0, 0, 1};
  // The farthest vertex is about 2.6 away, inside the range. With only the constant attenuation
  // set to 1, distance does not dim the light.
  spot.Range = 10;
  spot.Attenuation0 = 1;
  spot.Theta = 0.2f;  // inner cone 0.1 either side, outer 0.2
  spot.Phi = 0.4f;
  spot.Falloff = 1;
  const float power = 8.0f;
  // The order is diffuse, ambient, specular, emissive, power. Ambient and emissive stay zero, so
  // only the two terms computed in expected() contribute.
  const D3DMATERIAL8 material{{1, 1, 1, 1}, {}, {1, 1, 1, 1}, {}, power};
  device_->SetRenderState(D3DRS_LIGHTING, TRUE);
  device_->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
  device_->SetMaterial(&material);
  device_->SetLight(0, &spot);
  device_->LightEnable(0, TRUE);
  // The format carries no colours, so the lighting takes diffuse and specular from the material.
  device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
  // The expected colour of a vertex at (x, 0, 0.5) facing the viewer.
  auto expected = [&](float x) {
    // This is the vector from the vertex at (x, 0, 0.5) to the light at (0, 0, -2).
    const float lx = -x, lz = -2.5f, d = std::sqrt(lx * lx + lz * lz);
    const float nDotL = 2.5f / d;  // N = (0, 0, -1)
    // The normal is exactly opposite to the spot direction, so the cosine against the cone's axis
    // equals nDotL.
    const float rho = nDotL, inner = std::cos(0.1f), outer = std::cos(0.2f);
    const float cone = rho > inner ? 1.0f : rho <= outer ? 0.0f : (rho - outer) / (inner - outer);
    // The unit vector to the viewer, who sits at the origin because the view transform is the
    // identity.
    const float ex = -x / std::sqrt(x * x + 0.25f), ez = -0.5f / std::sqrt(x * x + 0.25f);
    const float hx = lx / d + ex, hz = lz / d + ez, h = std::sqrt(hx * hx + hz * hz);
    // 0.5 and 0.25 are the light's diffuse and specular levels, and -hz / h is the normal's dot
    // product with the half vector. At x = 0 both cosines and the cone are 1, so lit is 0.75 and
    // the level 191.
    const float lit = cone * (0.5f * nDotL + 0.25f * std::pow(-hz / h, power));
    const int level = static_cast<int>(std::min(lit, 1.0f) * 255 + 0.5f);
    return D3DCOLOR_XRGB(level, level, level);
  };
  // The light is 2.5 in front of the vertices, so 2.5 * tan(a) places one at angle a from the
  // axis. 0.15 lies between the half angles 0.1 and 0.2.
  const float xs[] = {0.0f, 2.5f * std::tan(0.15f), 2.5f * std::tan(0.3f)};  // inside, in the falloff, outside
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  for (float x : xs) {
    const LitVertex point{x, 0, 0.5f, 0, 0, -1};
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof point), D3D_OK);
  }
  const auto pixels = ReadBackBuffer();
  for (float x : xs) {
    // Maps clip x from -1..1 to 0..kWidth. Pixel centres are at whole numbers, so adding 0.5
    // before the cut picks the nearest pixel.
    const UINT px = static_cast<UINT>((x + 1) / 2 * kWidth + 0.5f);
    EXPECT_LE(MaxChannelDifference(Pixel(pixels, px, kHeight / 2), expected(x)), 2) << "x " << x;
  }
  // A fixed floor that does not depend on expected(): the falloff vertex should come out near 93,
  // clearly lit.
  EXPECT_GT(Channel(Pixel(pixels, static_cast<UINT>((xs[1] + 1) / 2 * kWidth + 0.5f), kHeight / 2), 0), 40);
}

TEST_F(PipelineTest, FlatShadingTakesTheFirstVertexAndWireframeDrawsEdges) {
  const ColourVertex triangle[3] = {{-1, 1, 0.5f, 0xFFFF0000}, {1, 1, 0.5f, 0xFF00FF00}, {-1, -1, 0.5f, 0xFF0000FF}};
  device_->SetVertexShader(kColourFvf);
  device_->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ColourVertex));
  auto pixels = ReadBackBuffer();
  // Both pixels must be the first vertex's pure red. With Gouraud shading the second, farther from
  // that corner, would mix in green and blue.
  EXPECT_EQ(Pixel(pixels, 2, 2) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Pixel(pixels, 20, 10) & 0xFFFFFF, 0xFF0000u);

  device_->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  device_->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ColourVertex));
  pixels = ReadBackBuffer();
  EXPECT_EQ(Pixel(pixels, 10, 10) & 0xFFFFFF, 0u);  // inside: not filled
  EXPECT_NE(Pixel(pixels, 10, 0) & 0xFFFFFF, 0u);   // the top edge is drawn
}

TEST_F(PipelineTest, StageArgumentsAndOperations) {
  // Diffuse 0x80402010 against texture factor 0x20406080, one stage.
  device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0x20406080);
  // Diffuse is (0x40, 0x20, 0x10) and the factor (0x40, 0x60, 0x80). ADDSIGNED takes 0x80 off each
  // sum, leaving 0, 0 and 0x10. BLENDDIFFUSEALPHA weights both arguments by about half, so blue is
  // (0x80 + 0x10) / 2 = 0x48. SUBTRACT depends on argument order: 0x80 - 0x10 gives blue 0x70.
  const struct {
    DWORD op, arg1, arg2;
    std::uint32_t expected;
  } cases[] = {
      {D3DTOP_ADD, D3DTA_DIFFUSE, D3DTA_TFACTOR, 0x808090},
      {D3DTOP_SUBTRACT, D3DTA_TFACTOR, D3DTA_DIFFUSE, 0x004070},
      {D3DTOP_SELECTARG1, D3DTA_DIFFUSE | D3DTA_COMPLEMENT, D3DTA_TFACTOR, 0xBFDFEF},
      {D3DTOP_SELECTARG1, D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE, D3DTA_TFACTOR, 0x808080},
      {D3DTOP_MODULATE2X, D3DTA_DIFFUSE, D3DTA_TFACTOR, 0x201810},
      {D3DTOP_ADDSIGNED, D3DTA_DIFFUSE, D3DTA_TFACTOR, 0x000010},
      {D3DTOP_BLENDDIFFUSEALPHA, D3DTA_TFACTOR, D3DTA_DIFFUSE, 0x404048},
  };
  for (const auto& c : cases) {
    device_->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2);
    DrawClipQuad(0.5f, 0x80402010);
    EXPECT_LE(MaxChannelDifference(Centre(), c.expected), 1) << "op " << c.op;
  }
}

}  // namespace
}  // namespace d3d8test
