// e_land1: a low flight along a river at dusk: rolling hills coloured by
// height and slope with fine detail close by, a glowing sun on the horizon
// that pulses softly on the bars, the sky, the sun and the banks mirrored in
// the water (blended by a Fresnel term), and fog that melts the distance
// into the sky. The flight banks through the bends and rises and dips.
#include <algorithm>
#include <cmath>
#include <utility>

#include "effects/common/Backdrop.h"
#include "effects/common/EffectPart.h"
#include "effects/common/Geometry.h"
#include "effects/common/Textures.h"
#include "effects/engine/EnginePart.h"

namespace effects {
namespace {

constexpr int kWaterRows = 110;
constexpr float kFogStart = 30.0f, kFogEnd = 125.0f;
constexpr float kDetailRepeats = 44.0f;  // across the whole terrain
constexpr int kWaterColumns = 6;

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
    skyTop_ = ColorFromValue(sky.Color("top"));
    skyHorizon_ = sky.Color("horizon");
    sunColour_ = sky.Color("sun");
    sunDirection_ = sky.Direction("sun_direction");
    const SceneSection& flight = scene->Section("flight");
    speed_ = flight.Number("speed", Range{0.0f, 30.0f});
    altitude_ = flight.Number("altitude", Range{0.5f, 100.0f});
    fov_ = flight.Number("fov", Range{10.0f, 120.0f});
    const SceneSection& water = scene->Section("water");
    waterLevel_ = water.Number("level", Range{-40.0f, 40.0f});
    riverWidth_ = water.Number("river_width", Range{1.0f, 60.0f});
    riverDepth_ = water.Number("river_depth", Range{0.0f, 20.0f});
    waterColour_ = water.Color("color");
    fresnel_ = water.Number("fresnel", Range{0.0f, 1.0f});
    if (riverWidth_ > valleyWidth_) throw SceneError("[water] river_width must not exceed [terrain] valley_width");

    groundData_ = Grid(cells, cells, size_, size_, [this](float x, float z) { return Height(x, z + size_ * 0.5f - 20.0f); });
    for (Vertex& v : groundData_.vertices) {
      v.position.z += size_ * 0.5f - 20.0f;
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
  }

  bool Setup(const SceneFile*) override {
    detail_ = TextureFromTexels(device(), std::exchange(detailTexels_, {}));
    glow_ = TextureFromTexels(device(), std::exchange(glowTexels_, {}));
    if (!detail_ || !glow_ || !backdrop_.Create(device())) return false;
    if (!mirror_.Create(device(), std::exchange(mirrorData_, {}))) return false;
    if (!water_.Create(device(), WaterRibbon(), true)) return false;
    MeshData sun;
    const D3DCOLOR sunColour = ColorFromValue(sunColour_);
    sun.vertices = {{{-1, 1, 0}, {0, 0, -1}, sunColour, 0, 0}, {{1, 1, 0}, {0, 0, -1}, sunColour, 1, 0},
                    {{-1, -1, 0}, {0, 0, -1}, sunColour, 0, 1}, {{1, -1, 0}, {0, 0, -1}, sunColour, 1, 1}};
    sun.indices = {0, 1, 2, 1, 3, 2};
    return ground_.Create(device(), std::exchange(groundData_, {})) && sun_.Create(device(), sun);
  }

  // The banks as the water mirrors them: the ground near the river, cut off
  // at the water line and turned upside down below it.
  MeshData Mirrored(const MeshData& ground) const {
    MeshData mirror;
    mirror.vertices = ground.vertices;
    for (Vertex& v : mirror.vertices) {
      // The normal stays: the reflection shows each slope lit as it is.
      v.position.y = 2.0f * waterLevel_ - std::max(v.position.y, waterLevel_);
    }
    const float reach = valleyWidth_ * 0.8f;
    for (std::size_t i = 0; i + 2 < ground.indices.size(); i += 3) {
      const D3DXVECTOR3& p = ground.vertices[ground.indices[i]].position;
      if (std::fabs(p.x - PathX(p.z)) > reach) continue;
      // Mirroring turns the winding over; swap two corners to face the camera again.
      mirror.indices.insert(mirror.indices.end(), {ground.indices[i], ground.indices[i + 2], ground.indices[i + 1]});
    }
    return mirror;
  }

  // A ribbon of water along the river, a little wider than its bed.
  MeshData WaterRibbon() {
    MeshData ribbon;
    const float zFrom = -20.0f, zTo = size_ - 20.0f;
    for (int row = 0; row <= kWaterRows; ++row) {
      const float z = zFrom + (zTo - zFrom) * static_cast<float>(row) / kWaterRows;
      for (int column = 0; column <= kWaterColumns; ++column) {
        const float across = (static_cast<float>(column) / kWaterColumns * 2.0f - 1.0f) * riverWidth_ * 1.15f;
        ribbon.vertices.push_back({{PathX(z) + across, waterLevel_, z}, {0, 1, 0}, 0, 0, 0});
      }
    }
    for (int row = 0; row < kWaterRows; ++row)
      for (int column = 0; column < kWaterColumns; ++column) {
        const auto a = static_cast<std::uint16_t>(row * (kWaterColumns + 1) + column);
        const auto b = static_cast<std::uint16_t>(a + kWaterColumns + 1);
        ribbon.indices.insert(ribbon.indices.end(), {a, b, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 1), b,
                                                     static_cast<std::uint16_t>(b + 1)});
      }
    waterVertices_ = ribbon.vertices;
    return ribbon;
  }

  // Colours the water for the eye: looking down it shows its own dark body
  // and the high sky; towards the horizon it turns into a mirror (Schlick's
  // approximation of the Fresnel term), with a slow ripple in the reflection.
  void ColourWater(const D3DXVECTOR3& eye) {
    const D3DCOLORVALUE top = SkyTop();
    for (Vertex& v : waterVertices_) {
      D3DXVECTOR3 view = eye - v.position;
      D3DXVec3Normalize(&view, &view);
      const float ripple = 0.04f * std::sin(v.position.z * 0.9f + seconds_ * 2.3f) * std::sin(v.position.x * 0.7f - seconds_ * 1.7f);
      const float facing = std::clamp(view.y + ripple, 0.0f, 1.0f);
      const float fresnel = fresnel_ + (1.0f - fresnel_) * std::pow(1.0f - facing, 5.0f);
      // The sky the water mirrors there: high and dark close by, the glowing horizon far off.
      D3DCOLORVALUE c = Lerp(waterColour_, Lerp(skyHorizon_, top, std::sqrt(facing)), 0.7f);
      c.a = 1.0f - fresnel;
      v.diffuse = ColorFromValue(c);
    }
    water_.Update(waterVertices_);
  }

  D3DCOLORVALUE SkyTop() const {
    return {static_cast<float>((skyTop_ >> 16) & 0xFF) / 255.0f, static_cast<float>((skyTop_ >> 8) & 0xFF) / 255.0f,
            static_cast<float>(skyTop_ & 0xFF) / 255.0f, 1};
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

  // The sun: a big additive glow far along the sun direction, pulsing softly
  // with the bars; drawn before the hills so that they hide it. `mirrored`
  // draws its reflection below the water line instead.
  void DrawSun(IDirect3DDevice8* d, const D3DXVECTOR3& eye, bool mirrored) {
    D3DXVECTOR3 toSun;
    D3DXVec3Normalize(&toSun, &sunDirection_);
    D3DXVECTOR3 sunAt = eye + toSun * 120.0f;
    if (mirrored) sunAt.y = 2.0f * waterLevel_ - sunAt.y;
    const float swell = 0.5f + 0.5f * std::cos(static_cast<float>(beat().BarFraction()) * 2.0f * D3DX_PI);
    D3DXMATRIX view, billboard, scale, world;
    d->GetTransform(D3DTS_VIEW, &view);
    D3DXMatrixTranspose(&billboard, &view);  // the view's rotation, undone
    billboard._14 = billboard._24 = billboard._34 = 0;
    billboard._41 = sunAt.x;
    billboard._42 = sunAt.y;
    billboard._43 = sunAt.z;
    const float size = 34.0f * (1.0f + 0.12f * swell * swell);
    // The reflection is a smaller, flattened glint: most of it would be hidden by the banks.
    D3DXMatrixScaling(&scale, mirrored ? size * 0.5f : size, mirrored ? size * 0.3f : size, size);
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

  void Draw() override {
    IDirect3DDevice8* d = device();
    const D3DCOLOR horizon = ColorFromValue(skyHorizon_);
    backdrop_.Draw(d, states(), skyTop_, horizon);
    D3DXVECTOR3 eye;
    PlaceCamera(d, eye);
    DrawSun(d, eye, false);
    DrawSun(d, eye, true);

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetWorld(d, identity);
    D3DXVECTOR3 toSun;
    D3DXVec3Normalize(&toSun, &sunDirection_);
    const D3DLIGHT8 lights[2] = {
        DirectionalLight(-toSun, sunColour_, {0.3f, 0.25f, 0.2f, 1}),
        DirectionalLight({0.3f, -1.0f, -0.4f}, {0.18f, 0.2f, 0.35f, 1}, {0, 0, 0, 1}),
    };
    SetLights(d, lights, 2);
    const D3DMATERIAL8 ground = Material({1, 1, 1, 1}, {0.35f, 0.35f, 0.45f, 1}, {0.1f, 0.1f, 0.1f, 1}, 8.0f, {0, 0, 0, 1});
    UseVertexColourMaterial(d, ground);
    d->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    const RenderStateSet land = GroundStates(horizon);
    // The banks in the water first, then the water over them; the water
    // writes depth, so the river's bed stays hidden below it.
    RenderStateSet reflection = GroundStates(horizon);
    reflection.SetTexture(0, nullptr);  // no detail is seen in a reflection
    reflection.SetColorOp(0, D3DTOP_SELECTARG2);
    states().Apply(reflection);
    mirror_.Draw(d);
    ColourWater(eye);
    RenderStateSet water = LitStates(nullptr);
    water.lighting = FALSE;
    water.specularEnable = FALSE;
    water.alphaBlendEnable = TRUE;
    water.srcBlend = D3DBLEND_SRCALPHA;
    water.destBlend = D3DBLEND_INVSRCALPHA;
    SetLinearFog(water, horizon, kFogStart, kFogEnd);
    states().Apply(water);
    water_.Draw(d);
    states().Apply(land);
    ground_.Draw(d);
    d->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
  }

  void ReleaseAll() override {
    ground_.Release();
    mirror_.Release();
    water_.Release();
    sun_.Release();
    detail_.Reset();
    glow_.Reset();
    backdrop_.Release();
  }

  float size_ = 200, amplitude_ = 10, featureSize_ = 30, valleyWidth_ = 20;
  float speed_ = 10, altitude_ = 4, fov_ = 60;
  float waterLevel_ = -1, riverWidth_ = 6, riverDepth_ = 3, fresnel_ = 0.1f;
  D3DCOLORVALUE waterColour_{};
  std::vector<Vertex> waterVertices_;
  D3DCOLOR skyTop_ = 0;
  D3DCOLORVALUE skyHorizon_{}, sunColour_{};
  D3DXVECTOR3 sunDirection_{0, 0.2f, 1};
  MeshData groundData_, mirrorData_;   // from Prepare until Setup makes the meshes
  TexelChain detailTexels_, glowTexels_;  // and the textures
  Mesh ground_, mirror_, water_, sun_;
  ComPtr<IDirect3DTexture8> detail_, glow_;
  Backdrop backdrop_;
  float seconds_ = 0;
};

}  // namespace

EffectPart* MakeLandscape() { return new LandscapePart(); }

}  // namespace effects
