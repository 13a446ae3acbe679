// e_blob1 and e_blob2: drops of glossy liquid that flow into one another and
// apart again. Soft spheres circle the centre and are polygonised every frame
// into one surface; they swell on the beat and are drawn together on every
// bar line, lit by the scene's lights and reflecting a bright studio.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "effects/common/Backdrop.h"
#include "effects/common/EffectPart.h"
#include "effects/common/Geometry.h"
#include "effects/common/Metaballs.h"
#include "effects/common/Textures.h"
#include "effects/engine/EnginePart.h"

namespace effects {
namespace {

constexpr UINT kMaxVertices = 60000;
constexpr UINT kMaxIndices = kMaxVertices * 8;
constexpr float kLargestBlob = 1.25f;  // of the scene's radius
constexpr float kBeatSwell = 0.15f;    // of the radius, at full pulse

struct Blob {
  float phase;  // radians along the orbit
  float tilt;   // orbit inclination
  float size;   // of the scene's radius
};

// A studio for wet surfaces, looked up by camera-space normal: sky above, a
// warm horizon band, a dark floor, two bright windows, and a rim that glows
// where the surface turns away from the viewer, as liquid does.
TexelChain LiquidEnvironment(const D3DCOLORVALUE& sky, const D3DCOLORVALUE& horizon) {
  return ProceduralTexels(256, [sky, horizon](float u, float v) {
    const float x = u * 2.0f - 1.0f, y = 1.0f - v * 2.0f;
    const float r = std::min(1.0f, std::sqrt(x * x + y * y));
    D3DCOLORVALUE c = Lerp({0.01f, 0.01f, 0.02f, 1}, sky, std::clamp(y * 0.9f + 0.45f, 0.0f, 1.0f));
    c = Lerp(c, horizon, std::exp(-(y + 0.05f) * (y + 0.05f) * 14.0f) * 0.85f);
    const auto window = [&](float cx, float cy, float w, float h) {
      const float dx = (x - cx) / w, dy = (y - cy) / h;
      return std::exp(-(dx * dx * dx * dx + dy * dy * dy * dy) * 3.0f);
    };
    const float light = window(-0.42f, 0.5f, 0.14f, 0.2f) * 1.1f + window(0.55f, 0.35f, 0.09f, 0.07f) * 0.7f;
    const float rim = std::pow(r, 6.0f) * 0.5f;
    return ColorFromValue({c.r * (1 + rim) + light + rim * horizon.r * 0.5f, c.g * (1 + rim) + light + rim * horizon.g * 0.5f,
                           c.b * (1 + rim) + light + rim * horizon.b * 0.5f, 1});
  });
}

class BlobsPart final : public EffectPart {
 public:
  explicit BlobsPart(const char* partName) : EffectPart(partName, true) {}

 private:
  void Prepare(const SceneFile* scene) override {
    const SceneSection& blobs = scene->Section("blobs");
    count_ = blobs.Integer("count", 1, 8);
    radius_ = blobs.Number("radius", Range{0.2f, 4.0f});
    orbit_ = blobs.Number("orbit", Range{0.0f, 6.0f});
    speed_ = blobs.Number("speed", Range{0.0f, 4.0f});
    pulse_ = blobs.Number("pulse", Range{0.0f, 1.0f});
    merge_ = blobs.Number("merge", Range{0.0f, 1.0f});
    const SceneSection& field = scene->Section("field");
    const int cells = field.Integer("cells", 16, 64);
    const float extent = field.Number("extent", Range{1.0f, 12.0f});
    const float threshold = field.Number("threshold", Range{0.05f, 0.9f});
    if (orbit_ + radius_ * kLargestBlob * (1.0f + kBeatSwell) > extent)
      throw SceneError("[field] extent must hold the orbit and the largest blob (" +
                       std::to_string(orbit_ + radius_ * kLargestBlob * (1.0f + kBeatSwell)) + ")");
    const SceneSection& look = scene->Section("look");
    colourA_ = look.Color("color_a");
    colourB_ = look.Color("color_b");
    reflection_ = look.Number("reflection", Range{0.0f, 1.0f});
    backTop_ = ColorFromValue(look.Color("background_top"));
    backBottom_ = ColorFromValue(look.Color("background_bottom"));
    const SceneSection& camera = scene->Section("camera");
    distance_ = camera.Number("distance", Range{2.0f, 40.0f});
    height_ = camera.Number("height", Range{-20.0f, 20.0f});
    fov_ = camera.Number("fov", Range{10.0f, 120.0f});
    spin_ = camera.Number("spin", Range{-2.0f, 2.0f});
    lights_ = SceneLights(*scene, {1, 1, 1, 1});

    blobs_.clear();
    for (int i = 0; i < count_; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(count_);
      blobs_.push_back({f * 2.0f * D3DX_PI, std::sin(f * 7.1f) * 0.6f,
                        0.75f + 0.5f * std::fabs(std::sin(f * 5.3f + 1.0f))});
    }
    field_ = std::make_unique<MetaballField>(cells, extent, threshold);
    environmentTexels_ = LiquidEnvironment(look.Color("sky"), look.Color("horizon"));
  }

  bool Setup(const SceneFile*) override {
    environment_ = TextureFromTexels(device(), std::exchange(environmentTexels_, {}));
    return environment_ && backdrop_.Create(device()) && surface_.Create(device(), kMaxVertices, kMaxIndices);
  }

  void Animate(float seconds) override { seconds_ = seconds; }

  // Each blob circles at its own height and distance. Bar lines draw them
  // towards the centre, so they flow together there and part within the
  // bar; every beat makes them swell.
  std::vector<MetaballSource> Sources() const {
    const float barPull = 0.5f + 0.5f * std::cos(static_cast<float>(beat().BarFraction()) * 2.0f * D3DX_PI);
    const float gather = 1.0f - merge_ * barPull * barPull;
    // The swell rises over the first tenth of the beat: liquid does not jump.
    const float rise = std::min(1.0f, static_cast<float>(beat().BeatFraction()) / 0.1f);
    const float swell = 1.0f + pulse_ * kBeatSwell * rise * (2.0f - rise) * beat().Accent(3.0);
    std::vector<MetaballSource> sources;
    for (int i = 0; i < count_; ++i) {
      const Blob& blob = blobs_[static_cast<std::size_t>(i)];
      const float angle = blob.phase + seconds_ * 0.45f * speed_;
      const float r = orbit_ * gather * (0.65f + 0.35f * std::sin(seconds_ * 0.7f * speed_ + blob.phase * 1.3f));
      const D3DXVECTOR3 centre(std::cos(angle) * r, std::sin(angle * 2.0f + blob.tilt) * r * 0.45f,
                               std::sin(angle) * r * std::cos(blob.tilt));
      const float mix = count_ > 1 ? static_cast<float>(i) / static_cast<float>(count_ - 1) : 0.5f;
      sources.push_back({centre, radius_ * blob.size * swell, Lerp(colourA_, colourB_, mix)});
    }
    return sources;
  }

  void Draw() override {
    IDirect3DDevice8* d = device();
    backdrop_.Draw(d, states(), backTop_, backBottom_);
    field_->Polygonise(Sources(), mesh_, kMaxVertices, kMaxIndices);
    surface_.Update(mesh_);

    const float angle = seconds_ * spin_;
    const D3DXVECTOR3 eye(std::sin(angle) * distance_, height_ + std::sin(seconds_ * 0.3f) * 0.8f,
                          -std::cos(angle) * distance_);
    SetCamera(d, eye, {0, 0, 0}, {0, 1, 0}, fov_, ViewportAspect(), 0.5f, 100.0f);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetWorld(d, identity);
    SetLights(d, lights_.data(), static_cast<int>(lights_.size()));
    const D3DMATERIAL8 gloss = Material({0.8f, 0.8f, 0.8f, 1}, {0.25f, 0.25f, 0.3f, 1}, {1, 1, 1, 1}, 60.0f, {0, 0, 0, 1});
    UseVertexColourMaterial(d, gloss);

    RenderStateSet lit = LitStates(nullptr);
    lit.ambient = 0xFF303040u;
    states().Apply(lit);
    surface_.Draw(d);
    RenderStateSet shine = EnvironmentStates(environment_.get());
    shine.textureFactor = ColorFromValue({reflection_, reflection_, reflection_, 1});
    shine.colorArg1[0] = D3DTA_TEXTURE;
    shine.colorArg2[0] = D3DTA_TFACTOR;
    shine.SetColorOp(0, D3DTOP_MODULATE);
    states().Apply(shine);
    surface_.Draw(d);
  }

  void ReleaseAll() override {
    surface_.Release();
    environment_.Reset();
    backdrop_.Release();
  }

  int count_ = 0;
  float radius_ = 1, orbit_ = 1, speed_ = 1, pulse_ = 0.5f, merge_ = 0.5f;
  float reflection_ = 0.5f, distance_ = 8, height_ = 1, fov_ = 55, spin_ = 0.1f;
  D3DCOLORVALUE colourA_{}, colourB_{};
  D3DCOLOR backTop_ = 0, backBottom_ = 0;
  std::vector<D3DLIGHT8> lights_;
  std::vector<Blob> blobs_;
  std::unique_ptr<MetaballField> field_;
  MeshData mesh_;
  DynamicMesh surface_;
  TexelChain environmentTexels_;  // from Prepare until Setup makes the texture
  ComPtr<IDirect3DTexture8> environment_;
  Backdrop backdrop_;
  float seconds_ = 0;
};

}  // namespace

EffectPart* MakeBlob1() { return new BlobsPart("e_blob1"); }
EffectPart* MakeBlob2() { return new BlobsPart("e_blob2"); }

}  // namespace effects
