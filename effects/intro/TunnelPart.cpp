// e_intro: a flight through a glowing, winding tunnel of light panels, with
// sparks streaming past and a light that travels with the camera.
#include <algorithm>
#include <cmath>
#include <random>

#include "effects/common/EffectPart.h"
#include "effects/common/Geometry.h"
#include "effects/common/PartFactory.h"
#include "effects/common/Textures.h"

namespace effects {
namespace {

constexpr float kLength = 200.0f;   // tunnel length in world units
constexpr float kRadius = 3.0f;
constexpr float kStartSpeed = 4.0f;     // units per second
constexpr float kAcceleration = 0.27f;  // units per second squared
constexpr int kRings = 400;
constexpr int kSides = 28;
constexpr int kSparks = 1400;
constexpr float kFlashSeconds = 22.5f;  // the end of the flight, where the show cuts to the blobs
constexpr float kFarPlane = 80.0f;

// The ring at or just before `z` along the tunnel (rings start at z = -10).
int RingBefore(float z) {
  const int ring = static_cast<int>(std::floor((z + 10.0f) * static_cast<float>(kRings - 1) / kLength));
  return std::clamp(ring, 0, kRings - 1);
}

// The tunnel's centre line: a slow double wobble.
D3DXVECTOR3 CentreAt(float z) {
  return {std::sin(z * 0.045f) * 2.2f + std::sin(z * 0.11f) * 0.6f,
          std::cos(z * 0.037f) * 1.6f, z};
}

// Wall panels: dark glass with glowing seams and a few lit cells.
D3DCOLOR WallTexel(float u, float v) {
  const float seamU = std::pow(std::fabs(std::cos(u * 8.0f * D3DX_PI)), 60.0f);
  const float seamV = std::pow(std::fabs(std::cos(v * 4.0f * D3DX_PI)), 60.0f);
  const float seam = std::max(seamU, seamV);
  const int cellU = static_cast<int>(u * 8.0f), cellV = static_cast<int>(v * 4.0f);
  const bool lit = ((cellU * 7 + cellV * 13) % 9) == 0;
  const float noise = TileNoise(u * 16.0f, v * 16.0f, 16, 7u) * 0.25f;
  D3DCOLORVALUE c{0.10f + noise * 0.5f, 0.12f + noise * 0.6f, 0.22f + noise, 1};
  if (lit) c = Lerp(c, {0.35f, 0.75f, 1.0f, 1}, 0.55f);
  c = Lerp(c, {0.6f, 0.95f, 1.0f, 1}, seam);
  return ColorFromValue(c);
}

class TunnelPart final : public EffectPart {
 public:
  TunnelPart() : EffectPart("e_intro", false) {}

 private:
  bool Setup(const SceneFile*) override {
    wallTexture_ = ProceduralTexture(device(), 256, WallTexel);
    glow_ = TextureFromTexels(device(), GlowTexels(64));
    if (!wallTexture_ || !glow_) return false;
    return wall_.Create(device(), BuildWall()) && sparks_.Create(device(), BuildSparks());
  }

  MeshData BuildWall() const {
    std::vector<D3DXVECTOR3> path;
    std::vector<float> radius;
    for (int i = 0; i < kRings; ++i) {
      path.push_back(CentreAt(static_cast<float>(i) * kLength / static_cast<float>(kRings - 1) - 10.0f));
      radius.push_back(kRadius);
    }
    MeshData mesh = Tube(path, radius, kSides, false);
    // Seen from inside: flip the faces and normals, repeat the panels along the length.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    for (Vertex& v : mesh.vertices) {
      v.normal = -v.normal;
      v.v *= kLength / 6.0f;
      v.diffuse = 0xFFB8C8FFu;
    }
    return mesh;
  }

  MeshData BuildSparks() const {
    MeshData mesh;
    std::mt19937 random(20020u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < kSparks; ++i) {
      const float z = unit(random) * (kLength - 20.0f);
      const float angle = unit(random) * 2.0f * D3DX_PI;
      const float r = kRadius * (0.25f + 0.65f * std::sqrt(unit(random)));
      const D3DXVECTOR3 centre = CentreAt(z) + D3DXVECTOR3(std::cos(angle) * r, std::sin(angle) * r, 0);
      const float size = 0.04f + 0.10f * unit(random);
      const float stretch = 3.0f + 5.0f * unit(random);  // streaks along the flight
      const float warm = unit(random);
      const D3DCOLOR colour = ColorFromValue(Lerp({0.5f, 0.8f, 1.0f, 1}, {1.0f, 0.7f, 0.9f, 1}, warm * warm));
      const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
      // A quad lying across the tunnel axis, long along it: faces the camera
      // well enough while it looks down the tunnel.
      const D3DXVECTOR3 side(size, 0, 0), length(0, size, size * stretch);
      const D3DXVECTOR3 corners[4] = {centre - side - length, centre + side - length, centre - side + length,
                                      centre + side + length};
      const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
      for (int c = 0; c < 4; ++c) mesh.vertices.push_back({corners[c], {0, 0, -1}, colour, uv[c][0], uv[c][1]});
      mesh.indices.insert(mesh.indices.end(), {base, static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 1),
                                               static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                               static_cast<std::uint16_t>(base + 3)});
    }
    return mesh;
  }

  void Animate(float seconds) override { seconds_ = seconds; }

  void Draw() override {
    IDirect3DDevice8* d = device();
    const float z = seconds_ * (kStartSpeed + 0.5f * kAcceleration * seconds_);
    const D3DXVECTOR3 eye = CentreAt(z);
    const D3DXVECTOR3 at = CentreAt(z + 6.0f);
    const float roll = std::sin(seconds_ * 0.23f) * 0.5f;
    const D3DXVECTOR3 up(std::sin(roll), std::cos(roll), 0);
    SetCamera(d, eye, at, up, 70.0f, ViewportAspect(), 0.1f, kFarPlane);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetWorld(d, identity);

    // Fade in from black over the first seconds.
    const float fade = std::min(1.0f, seconds_ / 2.5f);
    // The warm light ahead kicks on every beat.
    const float pulse = 0.6f + 0.7f * beat().Accent(3.0);
    const D3DLIGHT8 lights[2] = {
        PointLight(CentreAt(z + 2.0f), {1.4f * fade, 1.5f * fade, 1.8f * fade, 1}, 40.0f, 0.12f),
        PointLight(CentreAt(z + 16.0f), {0.9f * fade * pulse, 0.35f * fade * pulse, 1.1f * fade * pulse, 1}, 30.0f, 0.2f),
    };
    SetLights(d, lights, 2);
    const D3DMATERIAL8 wall = Material({1, 1, 1, 1}, {0.05f, 0.05f, 0.1f, 1}, {0.8f, 0.9f, 1, 1}, 24.0f,
                                       {0.02f * fade, 0.03f * fade, 0.06f * fade, 1});
    UseVertexColourMaterial(d, wall);

    RenderStateSet walls = LitStates(wallTexture_.get());
    SetLinearFog(walls, 0xFF000000u, 20.0f, 70.0f);
    walls.ambient = 0xFF101020u;
    states().Apply(walls);
    // Only the rings from just behind the eye to just past the far plane:
    // the clipper would discard the rest, after the vertex work. The margin
    // covers the tilt of the view against the tunnel's axis.
    const int firstRing = RingBefore(z - 5.0f), endRing = RingBefore(z + kFarPlane + 5.0f) + 1;
    const UINT trianglesPerRing = 2 * kSides;
    wall_.DrawRange(d, static_cast<UINT>(firstRing) * trianglesPerRing,
                    static_cast<UINT>(endRing - firstRing) * trianglesPerRing);

    RenderStateSet sparks = AdditiveStates(glow_.get());
    ScaleByFactor(sparks, 1, fade * SparkLevel());
    states().Apply(sparks);
    sparks_.Draw(d);
  }

  // The sparks thicken as the flight speeds up, flare on every bar and burn
  // brightest into the fade at the end of the section.
  float SparkLevel() const {
    const float build = std::min(1.0f, seconds_ / kFlashSeconds);
    const float flash = std::clamp((seconds_ - (kFlashSeconds - 1.0f)) / 1.0f, 0.0f, 1.0f);
    return 0.3f + 0.45f * build * build + 0.35f * beat().BarAccent(5.0) + 0.6f * flash;
  }

  void ReleaseAll() override {
    wall_.Release();
    sparks_.Release();
    wallTexture_.Reset();
    glow_.Reset();
  }

  float seconds_ = 0;
  Mesh wall_;
  Mesh sparks_;
  ComPtr<IDirect3DTexture8> wallTexture_;
  ComPtr<IDirect3DTexture8> glow_;
};

const PartEntry kParts[] = {{"e_intro", &MakePart<TunnelPart>}};

}  // namespace
}  // namespace effects

ZEK_EXPORT_PARTS(effects::kParts)
