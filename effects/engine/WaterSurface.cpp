#include "effects/engine/WaterSurface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "effects/common/Geometry.h"

namespace effects {
namespace {

constexpr DWORD kWaterFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(0) |
                            D3DFVF_TEXCOORDSIZE2(1);

// The grid: rings at distances growing geometrically from the camera, spokes
// across a fan wider than any view (banked, looking down, wide screens).
constexpr int kRings = 40, kSpokes = 44;
constexpr float kNearest = 0.4f, kFarthest = 150.0f;
constexpr float kFanHalfAngle = 1.05f;  // radians each side of the heading

// A few ripples running over the water: direction (x, z), wavelength, slope.
struct Ripple {
  float dx, dz, wavelength, slope;
};
constexpr Ripple kRipples[] = {
    {0.31f, 0.95f, 7.0f, 0.012f}, {-0.80f, 0.60f, 4.3f, 0.009f}, {0.96f, -0.28f, 2.9f, 0.007f}, {-0.2f, -0.98f, 2.1f, 0.005f}};
// Ripples finer than the grid can hold would crawl: they fade out with distance.
constexpr float kRippleReach = 22.0f;

// The streak's spread around the sun's mirror image (radians): narrow across,
// long towards the viewer, short towards the horizon.
constexpr float kStreakAcross = 0.05f, kStreakNear = 0.35f, kStreakFar = 0.1f;
// A faint glitter over all the water, strongest where it mirrors most.
constexpr float kSheen = 0.12f;

// Where the glitter texture's crests are: sparse, soft and uneven.
float Crests(float u, float v) {
  const float a = TileNoise(u * 16.0f, v * 16.0f, 16, 41u), b = TileNoise(u * 32.0f, v * 32.0f, 32, 43u);
  return std::clamp(std::pow(0.65f * a + 0.35f * b, 4.0f) * 6.0f, 0.0f, 1.0f);
}

D3DCOLOR Byte(float value, int shift) {
  return static_cast<D3DCOLOR>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f) << shift;
}

}  // namespace

void WaterSurface::Prepare(const WaterLook& look) {
  look_ = look;
  const D3DCOLORVALUE sun = look.sun;
  glitterTexels_ = ProceduralTexels(256, [sun](float u, float v) {
    const float c = Crests(u, v);
    return ColorFromValue({sun.r * c, sun.g * c, sun.b * c, 1});
  });
  indices_.clear();
  for (int ring = 0; ring < kRings; ++ring)
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
      const auto a = static_cast<std::uint16_t>(ring * (kSpokes + 1) + spoke);
      const auto b = static_cast<std::uint16_t>(a + kSpokes + 1);
      indices_.insert(indices_.end(), {a, b, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 1), b,
                                       static_cast<std::uint16_t>(b + 1)});
    }
  vertices_.resize((kRings + 1) * (kSpokes + 1));
}

bool WaterSurface::Create(IDirect3DDevice8* device) {
  glitter_ = TextureFromTexels(device, std::exchange(glitterTexels_, {}));
  return static_cast<bool>(glitter_);
}

D3DXVECTOR3 WaterSurface::RippledNormal(float x, float z, float distance) const {
  const float fade = look_.ripple / (1.0f + (distance / kRippleReach) * (distance / kRippleReach));
  D3DXVECTOR3 n(0, 1, 0);
  for (const Ripple& r : kRipples) {
    const float k = 2.0f * D3DX_PI / r.wavelength;
    const float omega = std::sqrt(9.8f * k);  // deep water: longer waves run faster
    const float tilt = r.slope * fade * std::cos(k * (r.dx * x + r.dz * z) - omega * seconds_);
    n.x -= r.dx * tilt;
    n.z -= r.dz * tilt;
  }
  D3DXVec3Normalize(&n, &n);
  return n;
}

void WaterSurface::Update(IDirect3DDevice8* device, float seconds, float sunlight) {
  seconds_ = seconds;
  D3DXMATRIX view, projection, viewProjection, toWorld;
  device->GetTransform(D3DTS_VIEW, &view);
  device->GetTransform(D3DTS_PROJECTION, &projection);
  D3DXMatrixMultiply(&viewProjection, &view, &projection);
  D3DXMatrixInverse(&toWorld, nullptr, &view);
  const D3DXVECTOR3 eye(toWorld._41, toWorld._42, toWorld._43);
  const float heading = std::atan2(toWorld._31, toWorld._33);  // the view axis over the ground
  const float sunAzimuth = std::atan2(look_.toSun.x, look_.toSun.z);
  const float sunElevation = std::asin(std::clamp(look_.toSun.y, -1.0f, 1.0f));
  const float streak = look_.glint * sunlight;
  const D3DCOLOR body = ColorFromValue(look_.body) & 0x00FFFFFFu;

  for (int ring = 0; ring <= kRings; ++ring) {
    const float reach = kNearest * std::pow(kFarthest / kNearest, static_cast<float>(ring) / kRings);
    for (int spoke = 0; spoke <= kSpokes; ++spoke) {
      const float angle = heading + kFanHalfAngle * (2.0f * static_cast<float>(spoke) / kSpokes - 1.0f);
      WaterVertex& w = vertices_[ring * (kSpokes + 1) + spoke];
      w.position = {eye.x + reach * std::sin(angle), look_.level, eye.z + reach * std::cos(angle)};
      D3DXVECTOR3 ray = w.position - eye;
      const float distance = D3DXVec3Length(&ray);
      ray /= distance;
      const D3DXVECTOR3 n = RippledNormal(w.position.x, w.position.z, distance);
      // The ray bounced off the rippled surface; it never dips into the water.
      D3DXVECTOR3 bounced = ray - 2.0f * D3DXVec3Dot(&ray, &n) * n;
      bounced.y = std::max(bounced.y, 0.002f);
      D3DXVec3Normalize(&bounced, &bounced);

      // Schlick's approximation of the Fresnel term, for the rippled facet.
      const float facing = std::clamp(-D3DXVec3Dot(&ray, &n), 0.0f, 1.0f);
      const float mirror = look_.fresnel + (1.0f - look_.fresnel) * std::pow(1.0f - facing, 5.0f);
      w.diffuse = Byte(mirror, 24) | body;

      // The sun's streak: how close the bounced ray comes to the sun.
      const float across = std::remainder(std::atan2(bounced.x, bounced.z) - sunAzimuth, 2.0f * D3DX_PI) / kStreakAcross;
      const float above = std::asin(bounced.y) - sunElevation;
      const float along = above / (above > 0 ? kStreakNear : kStreakFar);
      const float glitter = streak * std::exp(-across * across - along * along) + kSheen * mirror;
      w.specular = Byte(glitter, 24);

      // Where the bounced ray's mirror image meets the screen: the reflection
      // texture holds the mirrored scene as the camera sees it.
      const D3DXVECTOR3 seen(eye.x + bounced.x * distance, eye.y - bounced.y * distance, eye.z + bounced.z * distance);
      D3DXVECTOR4 clip;
      D3DXVec3Transform(&clip, &seen, &viewProjection);
      w.s = 0.5f * (clip.x + clip.w);
      w.t = 0.5f * (clip.w - clip.y);
      w.q = clip.w;
      w.u = w.position.x * 0.06f + seconds_ * 0.011f;
      w.v = w.position.z * 0.1f - seconds_ * 0.023f;
    }
  }
}

RenderStateSet WaterSurface::States(IDirect3DBaseTexture8* reflection) const {
  RenderStateSet set;
  set.Init();
  set.lighting = FALSE;
  set.cullMode = D3DCULL_NONE;
  // Stage 0: the mirror over the body, by the Fresnel weight; the glitter's
  // strength rides along in alpha.
  set.SetTexture(0, reflection);
  set.texTransformFlags[0] = D3DTTFF_COUNT3 | D3DTTFF_PROJECTED;
  set.addressU[0] = set.addressV[0] = D3DTADDRESS_CLAMP;
  set.colorArg1[0] = D3DTA_TEXTURE;
  set.colorArg2[0] = D3DTA_DIFFUSE;
  set.SetColorOp(0, D3DTOP_BLENDDIFFUSEALPHA);
  set.alphaArg1[0] = D3DTA_SPECULAR;
  set.SetAlphaOp(0, D3DTOP_SELECTARG1);
  // Stages 1 and 2: two layers of glitter drifting across each other, added
  // by that strength.
  for (int stage = 1; stage <= 2; ++stage) {
    set.SetTexture(stage, glitter_.get());
    set.texCoordIndex[stage] = 1;
    set.colorArg1[stage] = D3DTA_CURRENT;
    set.colorArg2[stage] = D3DTA_TEXTURE;
    set.SetColorOp(stage, D3DTOP_MODULATEALPHA_ADDCOLOR);
    set.alphaArg1[stage] = D3DTA_CURRENT;
    set.SetAlphaOp(stage, D3DTOP_SELECTARG1);
  }
  // The second layer: turned, finer, and drifting the other way.
  set.texTransformFlags[2] = D3DTTFF_COUNT2;
  const float turn = 0.9f, scale = 1.7f;
  D3DXMATRIX layer(scale * std::cos(turn), scale * std::sin(turn), 0, 0, -scale * std::sin(turn), scale * std::cos(turn), 0,
                   0, -seconds_ * 0.13f, seconds_ * 0.07f, 1, 0, 0, 0, 0, 1);
  set.texTransform[2] = layer;
  set.SetColorOp(3, D3DTOP_DISABLE);
  return set;
}

void WaterSurface::Draw(IDirect3DDevice8* device) const {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetVertexShader(kWaterFvf);
  device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(vertices_.size()),
                                 static_cast<UINT>(indices_.size() / 3), indices_.data(), D3DFMT_INDEX16,
                                 vertices_.data(), sizeof(WaterVertex));
}

}  // namespace effects
