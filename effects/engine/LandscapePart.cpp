// e_land1: a low flight along a river at dusk: rolling hills coloured by
// height and slope with fine detail close by, under a sky that glows orange at
// the horizon and deepens to indigo above; a sun on the horizon that pulses
// softly on the bars; water that mirrors the sky, the sun and the hills (see
// WaterSurface), and fog that melts the distance into the sky. The flight
// banks through the bends and rises and dips.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "effects/common/EffectPart.h"
#include "effects/common/Geometry.h"
#include "effects/common/RenderTexture.h"
#include "effects/common/Textures.h"
#include "effects/engine/EnginePart.h"
#include "effects/engine/WaterSurface.h"

namespace effects {
namespace {

constexpr float kFogStart = 30.0f, kFogEnd = 125.0f;
constexpr float kLandBehind = 20.0f;  // how far the land reaches back behind the flight's start
constexpr float kDetailRepeats = 44.0f;  // across the whole terrain
// The mirrored scene is drawn smaller than the screen: the water blurs it anyway.
constexpr UINT kReflectionWidth = 512, kReflectionHeight = 512;
// How far from the river, in valley widths, the water mirrors the land.
constexpr float kMirroredReach = 1.5f;
// How far the hills can hide the sun, and the core's half width (radians).
constexpr float kSunSearch = 150.0f, kSunCore = 0.12f;
constexpr float kSkyRadius = 90.0f;  // inside the far plane, around the camera
// Sine of the elevation where the sky has turned from the horizon's colour to the top's.
constexpr float kSkyTurn = 0.55f;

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
    // A valley along the flight path, and the river's bed along its floor.
    const float across = std::fabs(x - PathX(z));
    const float valley = std::min(1.0f, across / valleyWidth_);
    const float bed = std::max(0.0f, 1.0f - across / riverWidth_);
    return h * (0.35f + 0.65f * valley) + valley * valley * amplitude_ * 0.6f - bed * bed * (3.0f - 2.0f * bed) * riverDepth_;
  }

  // The camera's line: it swings across the river, which winds itself.
  float FlightX(float z) const { return PathX(z) + std::sin(z * 0.05f) * 2.5f; }
  float FlightBank(float z) const {
    const float curve = -0.021f * 0.021f * 14.0f * std::sin(z * 0.021f) - 0.05f * 0.05f * 2.5f * std::sin(z * 0.05f);
    return std::clamp(curve * 32.0f, -0.4f, 0.4f);  // leaning into the bend
  }

  float PathX(float z) const { return std::sin(z * 0.021f) * 14.0f; }

  void Prepare(const SceneFile* scene) override {
    const SceneSection& terrain = scene->Section("terrain");
    size_ = terrain.Number("size", Range{20.0f, 1000.0f});
    amplitude_ = terrain.Number("amplitude", Range{0.5f, 100.0f});
    featureSize_ = terrain.Number("feature_size", Range{1.0f, 500.0f});
    valleyWidth_ = terrain.Number("valley_width", Range{1.0f, 200.0f});
    const int cells = terrain.Integer("cells", 8, 180);
    const SceneSection& colours = scene->Section("colors");
    const D3DCOLORVALUE low = colours.Color("low"), mid = colours.Color("mid"), high = colours.Color("high"),
                        rock = colours.Color("rock");
    const SceneSection& sky = scene->Section("sky");
    const D3DCOLORVALUE skyTop = sky.Color("top");
    skyHorizon_ = sky.Color("horizon");
    sunColour_ = sky.Color("sun");
    D3DXVECTOR3 toSun = sky.Direction("sun_direction");
    D3DXVec3Normalize(&toSun_, &toSun);
    const SceneSection& flight = scene->Section("flight");
    speed_ = flight.Number("speed", Range{0.0f, 30.0f});
    altitude_ = flight.Number("altitude", Range{0.5f, 100.0f});
    fov_ = flight.Number("fov", Range{10.0f, 120.0f});
    const SceneSection& water = scene->Section("water");
    waterLevel_ = water.Number("level", Range{-40.0f, 40.0f});
    riverWidth_ = water.Number("river_width", Range{1.0f, 60.0f});
    riverDepth_ = water.Number("river_depth", Range{0.0f, 20.0f});
    WaterLook look{};
    look.level = waterLevel_;
    look.body = water.Color("color");
    look.fresnel = water.Number("fresnel", Range{0.0f, 1.0f});
    look.ripple = water.Number("ripple", Range{0.0f, 4.0f});
    look.glint = water.Number("glint", Range{0.0f, 4.0f});
    look.toSun = toSun_;
    look.sun = sunColour_;
    water_.Prepare(look);
    if (riverWidth_ > valleyWidth_) throw SceneError("[water] river_width must not exceed [terrain] valley_width");

    groundData_ = Grid(cells, cells, size_, size_, [this](float x, float z) { return Height(x, z + size_ * 0.5f - kLandBehind); });
    for (Vertex& v : groundData_.vertices) {
      v.position.z += size_ * 0.5f - kLandBehind;
      const float t = std::clamp((v.position.y + amplitude_ * 0.3f) / (amplitude_ * 1.2f), 0.0f, 1.0f);
      D3DCOLORVALUE c = t < 0.5f ? Lerp(low, mid, t * 2.0f) : Lerp(mid, high, (t - 0.5f) * 2.0f);
      const float steep = 1.0f - v.normal.y;
      c = Lerp(c, rock, std::clamp(steep * 3.0f, 0.0f, 1.0f));
      v.diffuse = ColorFromValue(c);
      v.u *= kDetailRepeats;
      v.v *= kDetailRepeats;
    }
    // Soft mottling with grain and pebbles in it, repeated often enough to
    // stay crisp close to the camera; vertex colours and fog hide the repeats.
    detailTexels_ = ProceduralTexels(256, [](float u, float v) {
      const float mottle = 0.22f * TileNoise(u * 32.0f, v * 32.0f, 32, 3u) + 0.1f * TileNoise(u * 8, v * 8, 8, 9u);
      const float grain = 0.12f * TileNoise(u * 64.0f, v * 64.0f, 64, 21u);
      const float pebble = 0.18f * std::pow(TileNoise(u * 48.0f, v * 48.0f, 48, 13u), 6.0f);
      const float n = 0.7f + mottle + grain + pebble;
      return ColorFromValue({n, n * 0.98f, n * 0.95f, 1});
    });
    glowTexels_ = GlowTexels(128);
    mirrorData_ = Mirrored(groundData_);
    skyData_ = Sky(skyTop);
  }

  bool Setup(const SceneFile*) override {
    detail_ = TextureFromTexels(device(), std::exchange(detailTexels_, {}));
    glow_ = TextureFromTexels(device(), std::exchange(glowTexels_, {}));
    if (!detail_ || !glow_ || !water_.Create(device()) || !reflection_.Create(device(), kReflectionWidth, kReflectionHeight))
      return false;
    // Water above all the land mirrors none of it.
    const MeshData mirror = std::exchange(mirrorData_, {});
    if (!mirror.indices.empty() && !mirror_.Create(device(), mirror)) return false;
    if (!sky_.Create(device(), std::exchange(skyData_, {}))) return false;
    MeshData sun;
    const D3DCOLOR sunColour = ColorFromValue(sunColour_);
    sun.vertices = {{{-1, 1, 0}, {0, 0, -1}, sunColour, 0, 0}, {{1, 1, 0}, {0, 0, -1}, sunColour, 1, 0},
                    {{-1, -1, 0}, {0, 0, -1}, sunColour, 0, 1}, {{1, -1, 0}, {0, 0, -1}, sunColour, 1, 1}};
    sun.indices = {0, 1, 2, 1, 3, 2};
    return ground_.Create(device(), std::exchange(groundData_, {})) && sun_.Create(device(), sun);
  }

  // The land as the water mirrors it: what rises above the water line along
  // the valley, turned upside down about it (the hills beyond stay hidden
  // behind the valley's sides in the mirror). Nothing of it reaches above the
  // water plane, so a view of it through the water's surface shows only what
  // the water mirrors.
  MeshData Mirrored(const MeshData& ground) const {
    MeshData valley;
    valley.vertices = ground.vertices;
    const float reach = valleyWidth_ * kMirroredReach;
    for (std::size_t i = 0; i + 2 < ground.indices.size(); i += 3) {
      const D3DXVECTOR3& p = ground.vertices[ground.indices[i]].position;
      if (std::fabs(p.x - PathX(p.z)) <= reach)
        valley.indices.insert(valley.indices.end(), ground.indices.begin() + static_cast<std::ptrdiff_t>(i),
                              ground.indices.begin() + static_cast<std::ptrdiff_t>(i) + 3);
    }
    MeshData mirror;
    try {
      mirror = ClippedAbove(valley, waterLevel_);
    } catch (const std::length_error&) {
      throw SceneError("the land is too rugged to mirror in the water: fewer [terrain] cells or a larger feature_size");
    }
    // The normal stays: the reflection shows each slope lit as it is.
    for (Vertex& v : mirror.vertices) v.position.y = 2.0f * waterLevel_ - v.position.y;
    // Mirroring turns the winding over; swap two corners to face the camera again.
    for (std::size_t i = 0; i + 2 < mirror.indices.size(); i += 3) std::swap(mirror.indices[i + 1], mirror.indices[i + 2]);
    return mirror;
  }

  // A sphere around the camera coloured by elevation, the same above and
  // below the horizon, so that it is the sky and its reflection alike.
  MeshData Sky(const D3DCOLORVALUE& top) const {
    MeshData sky = Sphere(kSkyRadius, 32, 32);
    for (Vertex& v : sky.vertices) {
      const float rise = 1.0f - std::min(std::fabs(v.normal.y) / kSkyTurn, 1.0f);
      v.diffuse = ColorFromValue(Lerp(skyHorizon_, top, 1.0f - rise * rise));
    }
    return sky;
  }

  void Animate(float seconds) override { seconds_ = seconds; }

  // Low over the river, rising and dipping, leaning into the bends.
  void PlaceCamera(IDirect3DDevice8* d, D3DXVECTOR3& eye) const {
    const float z = seconds_ * speed_;
    const float ahead = z + 16.0f;
    const float rise = 0.6f + 0.4f * std::cos(seconds_ * 0.75f);
    eye = {FlightX(z), waterLevel_ + altitude_ * rise, z};
    eye.y = std::max(eye.y, Height(eye.x, eye.z) + 1.5f);
    const D3DXVECTOR3 at(FlightX(ahead), waterLevel_ + altitude_ * 0.3f * rise, ahead);
    const float bank = FlightBank(z + 6.0f);
    SetCamera(d, eye, at, {std::sin(bank), std::cos(bank), 0}, fov_, ViewportAspect(), 0.3f, 160.0f);
  }

  // 0-1, full on each bar line.
  float Swell() const { return 0.5f + 0.5f * std::cos(static_cast<float>(beat().BarFraction()) * 2.0f * D3DX_PI); }

  // 0-1: how clear of the hills the sun's core is, seen from `eye`, judged
  // by the terrain's height along the way; the streak on the water fades
  // with it rather than glitter under a sun the hills hide.
  float SunVisible(const D3DXVECTOR3& eye) const {
    const float flat = std::hypot(toSun_.x, toSun_.z);
    if (flat < 1e-3f) return 1.0f;  // overhead: nothing can hide it
    const float sunRise = toSun_.y / flat;  // height gained per unit along the ground
    float clearance = 1.0f;
    for (float along = 2.0f; along <= kSunSearch; along *= 1.15f) {
      const float x = eye.x + toSun_.x / flat * along, z = eye.z + toSun_.z / flat * along;
      if (std::fabs(x) > size_ * 0.5f || z < -kLandBehind || z > size_ - kLandBehind) break;  // past the land's edge
      clearance = std::min(clearance, (eye.y + sunRise * along - Height(x, z)) / along);
    }
    return std::clamp(0.5f + clearance / (2.0f * kSunCore), 0.0f, 1.0f);
  }

  // The sky around the camera, behind everything else.
  void DrawSky(IDirect3DDevice8* d, const D3DXVECTOR3& eye) {
    D3DXMATRIX around;
    D3DXMatrixTranslation(&around, eye.x, eye.y, eye.z);
    SetWorld(d, around);
    RenderStateSet set = LitStates(nullptr);
    set.lighting = FALSE;
    set.zEnable = FALSE;
    set.zWriteEnable = FALSE;
    set.cullMode = D3DCULL_NONE;
    states().Apply(set);
    sky_.Draw(d);
  }

  // The sun: a big additive glow far along the sun direction, pulsing softly
  // with the bars; drawn before the hills so that they hide it. `mirrored`
  // draws its mirror image below the water line instead.
  void DrawSun(IDirect3DDevice8* d, const D3DXVECTOR3& eye, bool mirrored) {
    D3DXVECTOR3 sunAt = eye + toSun_ * 120.0f;
    if (mirrored) sunAt.y = 2.0f * waterLevel_ - sunAt.y;
    const float swell = Swell();
    D3DXMATRIX view, billboard, scale, world;
    d->GetTransform(D3DTS_VIEW, &view);
    D3DXMatrixTranspose(&billboard, &view);  // the view's rotation, undone
    billboard._14 = billboard._24 = billboard._34 = 0;
    billboard._41 = sunAt.x;
    billboard._42 = sunAt.y;
    billboard._43 = sunAt.z;
    const float size = 34.0f * (1.0f + 0.12f * swell * swell);
    D3DXMatrixScaling(&scale, size, size, size);
    D3DXMatrixMultiply(&world, &scale, &billboard);
    SetWorld(d, world);
    RenderStateSet glow = AdditiveStates(glow_.get());
    glow.zEnable = FALSE;
    ScaleByFactor(glow, 1, 0.85f + 0.15f * swell);
    states().Apply(glow);
    sun_.Draw(d);
  }

  RenderStateSet GroundStates(D3DCOLOR fog) const {
    RenderStateSet land = LitStates(detail_.get());
    land.specularEnable = FALSE;
    land.ambient = 0xFF4C4660u;
    SetLinearFog(land, fog, kFogStart, kFogEnd);
    return land;
  }

  // The sky, the sun and the land as the water mirrors them, seen through
  // the camera, into the reflection texture.
  void DrawReflection(IDirect3DDevice8* d, const D3DXVECTOR3& eye, D3DCOLOR horizon) {
    const RenderTexture::Scope into(d, reflection_);
    if (!into.bound()) return;
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, horizon, 1.0f, 0);
    DrawSky(d, eye);
    DrawSun(d, eye, true);
    RenderStateSet banks = GroundStates(horizon);
    banks.SetTexture(0, nullptr);  // no detail is seen in a reflection
    banks.SetColorOp(0, D3DTOP_SELECTARG2);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetWorld(d, identity);
    states().Apply(banks);
    mirror_.Draw(d);
  }

  void Draw() override {
    IDirect3DDevice8* d = device();
    const D3DCOLOR horizon = ColorFromValue(skyHorizon_);
    D3DXVECTOR3 eye;
    PlaceCamera(d, eye);
    const D3DLIGHT8 lights[2] = {
        DirectionalLight(-toSun_, sunColour_, {0.3f, 0.25f, 0.2f, 1}),
        DirectionalLight({0.3f, -1.0f, -0.4f}, {0.18f, 0.2f, 0.35f, 1}, {0, 0, 0, 1}),
    };
    SetLights(d, lights, 2);
    const D3DMATERIAL8 ground = Material({1, 1, 1, 1}, {0.35f, 0.35f, 0.45f, 1}, {0.1f, 0.1f, 0.1f, 1}, 8.0f, {0, 0, 0, 1});
    UseVertexColourMaterial(d, ground);
    d->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    DrawReflection(d, eye, horizon);

    DrawSky(d, eye);
    DrawSun(d, eye, false);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetWorld(d, identity);
    states().Apply(GroundStates(horizon));
    ground_.Draw(d);
    d->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
    // The water last: the land in front of it hides it, and it hides the river's bed.
    water_.Update(d, seconds_, SunVisible(eye) * (0.8f + 0.2f * Swell()));
    RenderStateSet water = water_.States(reflection_.texture());
    SetLinearFog(water, horizon, kFogStart, kFogEnd);
    states().Apply(water);
    water_.Draw(d);
  }

  void ReleaseAll() override {
    ground_.Release();
    mirror_.Release();
    sky_.Release();
    sun_.Release();
    water_.Release();
    reflection_.Release();
    detail_.Reset();
    glow_.Reset();
  }

  float size_ = 200, amplitude_ = 10, featureSize_ = 30, valleyWidth_ = 20;
  float speed_ = 10, altitude_ = 4, fov_ = 60;
  float waterLevel_ = -1, riverWidth_ = 6, riverDepth_ = 3;
  D3DCOLORVALUE skyHorizon_{}, sunColour_{};
  D3DXVECTOR3 toSun_{0, 0, 1};  // unit vector
  MeshData groundData_, mirrorData_, skyData_;  // from Prepare until Setup makes the meshes
  TexelChain detailTexels_, glowTexels_;          // and the textures
  Mesh ground_, mirror_, sky_, sun_;
  WaterSurface water_;
  RenderTexture reflection_;
  ComPtr<IDirect3DTexture8> detail_, glow_;
  float seconds_ = 0;
};

}  // namespace

EffectPart* MakeLandscape() { return new LandscapePart(); }

}  // namespace effects
