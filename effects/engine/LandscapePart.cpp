// e_land1: a low flight over a valley at dusk: rolling hills coloured by
// height and slope, a glowing sun on the horizon, and fog that melts the
// distance into the sky.
#include <cmath>

#include "effects/common/Backdrop.h"
#include "effects/common/EffectPart.h"
#include "effects/common/Geometry.h"
#include "effects/common/Textures.h"
#include "effects/engine/EnginePart.h"

namespace effects {
namespace {

class LandscapePart final : public EffectPart {
 public:
  LandscapePart() : EffectPart("e_land1", true) {}

 private:
  float Height(float x, float z) const {
    float h = 0, amplitude = amplitude_, scale = 1.0f / featureSize_;
    for (int octave = 0; octave < 5; ++octave) {
      h += (TileNoise(x * scale + 17.0f, z * scale + 5.0f, 4096, 11u + static_cast<unsigned>(octave)) - 0.5f) * amplitude;
      amplitude *= 0.48f;
      scale *= 2.05f;
    }
    // A valley along the flight path.
    const float valley = std::min(1.0f, std::fabs(x - PathX(z)) / valleyWidth_);
    return h * (0.35f + 0.65f * valley) + valley * valley * amplitude_ * 0.6f;
  }

  float PathX(float z) const { return std::sin(z * 0.021f) * 14.0f; }

  bool Setup(const SceneFile* scene) override {
    const SceneSection& terrain = scene->Section("terrain");
    size_ = terrain.Number("size");
    amplitude_ = terrain.Number("amplitude");
    featureSize_ = terrain.Number("feature_size");
    valleyWidth_ = terrain.Number("valley_width");
    const int cells = terrain.Integer("cells", 8, 180);
    const SceneSection& colours = scene->Section("colors");
    const D3DCOLORVALUE low = colours.Color("low"), mid = colours.Color("mid"), high = colours.Color("high"),
                        rock = colours.Color("rock");
    const SceneSection& sky = scene->Section("sky");
    skyTop_ = ColorFromValue(sky.Color("top"));
    skyHorizon_ = sky.Color("horizon");
    sunColour_ = sky.Color("sun");
    sunDirection_ = sky.Vector("sun_direction");
    const SceneSection& flight = scene->Section("flight");
    speed_ = flight.Number("speed");
    altitude_ = flight.Number("altitude");
    fov_ = flight.Number("fov");

    MeshData ground = Grid(cells, cells, size_, size_, [this](float x, float z) { return Height(x, z + size_ * 0.5f - 20.0f); });
    for (Vertex& v : ground.vertices) {
      v.position.z += size_ * 0.5f - 20.0f;
      const float t = std::clamp((v.position.y + amplitude_ * 0.3f) / (amplitude_ * 1.2f), 0.0f, 1.0f);
      D3DCOLORVALUE c = t < 0.5f ? Lerp(low, mid, t * 2.0f) : Lerp(mid, high, (t - 0.5f) * 2.0f);
      const float steep = 1.0f - v.normal.y;
      c = Lerp(c, rock, std::clamp(steep * 3.0f, 0.0f, 1.0f));
      v.diffuse = ColorFromValue(c);
      v.u *= 24.0f;
      v.v *= 24.0f;
    }
    detail_ = ProceduralTexture(device(), 128, [](float u, float v) {
      const float n = 0.78f + 0.22f * TileNoise(u * 32.0f, v * 32.0f, 32, 3u) + 0.1f * TileNoise(u * 8, v * 8, 8, 9u);
      return ColorFromValue({n, n, n, 1});
    });
    glow_ = GlowTexture(device(), 128);
    if (!detail_ || !glow_ || !backdrop_.Create(device())) return false;
    MeshData sun;
    const D3DCOLOR sunColour = ColorFromValue(sunColour_);
    sun.vertices = {{{-1, 1, 0}, {0, 0, -1}, sunColour, 0, 0}, {{1, 1, 0}, {0, 0, -1}, sunColour, 1, 0},
                    {{-1, -1, 0}, {0, 0, -1}, sunColour, 0, 1}, {{1, -1, 0}, {0, 0, -1}, sunColour, 1, 1}};
    sun.indices = {0, 1, 2, 1, 3, 2};
    return ground_.Create(device(), ground) && sun_.Create(device(), sun);
  }

  void Animate(float seconds) override { seconds_ = seconds; }

  void Draw() override {
    IDirect3DDevice8* d = device();
    const D3DCOLOR horizon = ColorFromValue(skyHorizon_);
    backdrop_.Draw(d, states(), skyTop_, horizon);

    const float z = seconds_ * speed_;
    const float ahead = z + 14.0f;
    const D3DXVECTOR3 eye(PathX(z), Height(PathX(z), z) * 0.3f + altitude_ + std::sin(seconds_ * 0.9f) * 0.4f, z);
    const D3DXVECTOR3 at(PathX(ahead), altitude_ * 0.55f, ahead);
    const float bank = (PathX(z + 4.0f) - PathX(z)) * 0.06f;
    SetCamera(d, eye, at, {std::sin(bank), std::cos(bank), 0}, fov_, ViewportAspect(), 0.3f, 160.0f);

    // The sun: a big additive glow far along the sun direction, drawn first
    // so that hills in front of it hide it.
    D3DXVECTOR3 toSun;
    D3DXVec3Normalize(&toSun, &sunDirection_);
    const D3DXVECTOR3 sunAt = eye + toSun * 120.0f;
    D3DXMATRIX view, billboard, scale, world;
    d->GetTransform(D3DTS_VIEW, &view);
    D3DXMatrixTranspose(&billboard, &view);  // the view's rotation, undone
    billboard._14 = billboard._24 = billboard._34 = 0;
    billboard._41 = sunAt.x;
    billboard._42 = sunAt.y;
    billboard._43 = sunAt.z;
    D3DXMatrixScaling(&scale, 34, 34, 34);
    D3DXMatrixMultiply(&world, &scale, &billboard);
    SetWorld(d, world);
    RenderStateSet glow = AdditiveStates(glow_.get());
    glow.zEnable = FALSE;
    states().Apply(glow);
    sun_.Draw(d);

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetWorld(d, identity);
    const D3DLIGHT8 lights[2] = {
        DirectionalLight(-toSun, sunColour_, {0.3f, 0.25f, 0.2f, 1}),
        DirectionalLight({0.3f, -1.0f, -0.4f}, {0.18f, 0.2f, 0.35f, 1}, {0, 0, 0, 1}),
    };
    SetLights(d, lights, 2);
    const D3DMATERIAL8 ground = Material({1, 1, 1, 1}, {0.35f, 0.35f, 0.45f, 1}, {0.1f, 0.1f, 0.1f, 1}, 8.0f, {0, 0, 0, 1});
    UseVertexColourMaterial(d, ground);
    d->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    RenderStateSet land = LitStates(detail_.get());
    land.specularEnable = FALSE;
    land.ambient = 0xFF4C4660u;
    land.fogEnable = TRUE;
    land.fogColor = horizon;
    land.fogTableMode = D3DFOG_LINEAR;
    land.fogStart = 30.0f;
    land.fogEnd = 125.0f;
    states().Apply(land);
    ground_.Draw(d);
    d->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
  }

  void ReleaseAll() override {
    ground_.Release();
    sun_.Release();
    detail_.Reset();
    glow_.Reset();
    backdrop_.Release();
  }

  float size_ = 200, amplitude_ = 10, featureSize_ = 30, valleyWidth_ = 20;
  float speed_ = 10, altitude_ = 4, fov_ = 60;
  D3DCOLOR skyTop_ = 0;
  D3DCOLORVALUE skyHorizon_{}, sunColour_{};
  D3DXVECTOR3 sunDirection_{0, 0.2f, 1};
  Mesh ground_, sun_;
  ComPtr<IDirect3DTexture8> detail_, glow_;
  Backdrop backdrop_;
  float seconds_ = 0;
};

}  // namespace

DemoPart* MakeLandscape() { return new LandscapePart(); }

}  // namespace effects
