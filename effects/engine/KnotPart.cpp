// e_creds: a polished torus knot turning slowly above the credits. It draws
// no background of its own: the credits picture shows around it.
#include <algorithm>
#include <cmath>

#include "effects/common/EffectPart.h"
#include "effects/common/Geometry.h"
#include "effects/common/Textures.h"
#include "effects/engine/EnginePart.h"

namespace effects {
namespace {

// Builds a torus knot as one vertex-coloured tube and draws it twice, lit first and then with an
// environment texture. Setup reads the scene and makes the mesh and the texture; Animate only
// stores the time, from which Draw derives the camera, rise, spin and float, so no motion
// accumulates between frames. One beat accent drives highlight and reflection together. Draw
// relies on what Setup made, until ReleaseAll lets go of mesh and texture.
constexpr float kPushSeconds = 34.0f;  // the length of the credits

class KnotPart final : public EffectPart {
 public:
  KnotPart() : EffectPart("e_creds", true) {}

 private:
  bool Setup(const SceneFile* scene) override {
    const SceneSection& knot = scene->Section("knot");
    const int p = knot.Integer("p", 1, 9);
    const int q = knot.Integer("q", 1, 9);
    const float radius = knot.Number("radius", {0.01f, 100});
    const float tube = knot.Number("tube", {0.001f, 10});
    const int steps = knot.Integer("steps", 16, 1200);
    spin_ = knot.Vector("spin");
    position_ = knot.Vector("position");
    const SceneSection& look = scene->Section("look");
    const D3DCOLORVALUE inner = look.Color("color_a"), outer = look.Color("color_b");
    shine_ = look.Number("reflection", {0, 1});
    lights_ = SceneLights(*scene, {1, 1, 1, 1});

    std::vector<D3DXVECTOR3> path;
    std::vector<float> radii;
    for (int i = 0; i < steps; ++i) {
      // t stops one step short of a full turn, since i = steps would repeat the first point; whole
      // p and q make the ends meet.
      const float t = static_cast<float>(i) / static_cast<float>(steps) * 2.0f * D3DX_PI;
      // The distance from the y axis swings between 0.6 and 1.4 times radius, q times per loop,
      // while p counts the turns around that axis.
      const float r = radius * (1.0f + 0.4f * std::cos(static_cast<float>(q) * t));
      path.push_back({r * std::cos(static_cast<float>(p) * t), radius * 0.4f * std::sin(static_cast<float>(q) * t) * 1.6f,
                      r * std::sin(static_cast<float>(p) * t)});
      // Thickness varies between 0.7 and 1.0 of tube; whole cycles, 3q per loop, leave no jump
      // where the ends join.
      radii.push_back(tube * (0.85f + 0.15f * std::sin(static_cast<float>(q * 3) * t)));
    }
    MeshData mesh = Tube(path, radii, 20, true);
    for (Vertex& v : mesh.vertices) v.diffuse = ColorFromValue(Lerp(inner, outer, 0.5f + 0.5f * std::sin(v.v * 2.0f * D3DX_PI * 3.0f)));
    environment_ = TextureFromTexels(device(), EnvironmentTexels(256, look.Color("sky"), look.Color("horizon")));
    return environment_ && knot_.Create(device(), mesh);
  }

  void Animate(float seconds) override { seconds_ = seconds; }

  void Draw() override {
    IDirect3DDevice8* d = device();
    // A slow push-in over the credits, eased at both ends.
    const float push = std::clamp(seconds_ / kPushSeconds, 0.0f, 1.0f);
    // Smoothstep from z = -9 to -8.4: at 17 seconds push is 0.5 and the camera stands at -8.7.
    SetCamera(d, {0, 0, -9.0f + 0.6f * push * push * (3.0f - 2.0f * push)}, {0, 0, 0}, {0, 1, 0}, 45.0f,
              ViewportAspect(), 0.5f, 50.0f);
    // Rises into view over the first two seconds, then floats.
    const float rise = std::min(1.0f, seconds_ / 2.0f);
    // At one second rise is 0.5 and ease 0.75, so the knot still hangs 1.5 units below its place.
    const float ease = 1.0f - (1.0f - rise) * (1.0f - rise);
    D3DXMATRIX spin, move, world;
    D3DXMatrixRotationYawPitchRoll(&spin, seconds_ * spin_.y, seconds_ * spin_.x + 0.4f, seconds_ * spin_.z);
    D3DXMatrixTranslation(&move, position_.x, position_.y - (1.0f - ease) * 6.0f + std::sin(seconds_ * 0.8f) * 0.15f,
                          position_.z);
    // Spin comes before move, so the knot turns about its own centre instead of swinging around
    // the origin.
    D3DXMatrixMultiply(&world, &spin, &move);
    SetWorld(d, world);
    SetLights(d, lights_.data(), static_cast<int>(lights_.size()));
    // A glint on every beat: the highlight and the reflection flare, then settle.
    const float glint = beat().Accent(6.0);
    const float specular = 0.7f + 0.8f * glint;
    const D3DMATERIAL8 metal = Material({1, 1, 1, 1}, {0.25f, 0.25f, 0.3f, 1}, {specular, specular, specular, 1},
                                        48.0f + 40.0f * glint, {0, 0, 0, 1});
    UseVertexColourMaterial(d, metal);
    RenderStateSet lit = LitStates(nullptr);
    lit.ambient = 0xFF202028u;
    states().Apply(lit);
    knot_.Draw(d);
    RenderStateSet shine = EnvironmentStates(environment_.get());
    // Capped at full strength: a shine_ of 0.8 with a glint of 1 would come to 1.28.
    const float reflection = std::min(1.0f, shine_ * (1.0f + 0.6f * glint));
    shine.textureFactor = ColorFromValue({reflection, reflection, reflection, 1});
    shine.colorArg2[0] = D3DTA_TFACTOR;
    shine.SetColorOp(0, D3DTOP_MODULATE);
    states().Apply(shine);
    knot_.Draw(d);
  }

  void ReleaseAll() override {
    knot_.Release();
    environment_.Reset();
  }

  D3DXVECTOR3 spin_{0, 0.3f, 0}, position_{0, 0, 0};
  float shine_ = 0.5f;
  std::vector<D3DLIGHT8> lights_;
  Mesh knot_;
  ComPtr<IDirect3DTexture8> environment_;
  float seconds_ = 0;
};

}  // namespace

EffectPart* MakeCredits() { return new KnotPart(); }

}  // namespace effects
