// e_btest: a swarm of small spinning cubes that flows from one figure to the
// next: a sphere, a torus, a double helix and a lattice, pulsing on the beat.
#include <algorithm>
#include <cmath>

#include "effects/common/Backdrop.h"
#include "effects/common/EffectPart.h"
#include "effects/common/Geometry.h"
#include "effects/common/Stage.h"
#include "effects/engine/EnginePart.h"

namespace effects {
namespace {

// Moves many cubes between four figures by rewriting one shared mesh on the CPU each frame. Setup
// joins the coloured cubes into that mesh and keeps a copy of its vertices in work_; Draw has
// Place recompute their positions and normals from the beat and the stored time, then draws them
// all in one call. ShapePoint gives a cube its spot in any figure from its index alone, so a cube
// keeps its identity as the figures change.
constexpr int kShapes = 4;

D3DXVECTOR3 ShapePoint(int shape, int i, int count) {
  // The half step keeps f strictly between 0 and 1: with 8 cubes it runs from 0.0625 to 0.9375, so
  // no cube sits on a pole of the sphere.
  const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
  switch (shape) {
    case 0: {  // sphere, points on a golden spiral
      const float y = 1.0f - 2.0f * f;
      // The max keeps a rounding error near the poles from putting a negative number under the
      // root.
      const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
      const float a = static_cast<float>(i) * 2.39996323f;
      return D3DXVECTOR3(std::cos(a) * r, y, std::sin(a) * r) * 2.6f;
    }
    case 1: {  // torus
      // The path winds 24 times around the tube during one trip around the ring, at 1.6 to 3.2
      // units from the axis.
      const float a = f * 2.0f * D3DX_PI * 24.0f, b = f * 2.0f * D3DX_PI;
      const float r = 2.4f + 0.8f * std::cos(a);
      return {std::cos(b) * r, 0.8f * std::sin(a), std::sin(b) * r};
    }
    case 2: {  // double helix
      // Odd cubes sit half a turn across from even ones, which makes the two strands; each climbs
      // three turns over 6 units.
      const float a = f * 2.0f * D3DX_PI * 3.0f + ((i & 1) ? D3DX_PI : 0.0f);
      return {std::cos(a) * 1.4f, (f - 0.5f) * 6.0f, std::sin(a) * 1.4f};
    }
    default: {  // lattice
      // The smallest cube grid that holds every index: 100 cubes give side 5 and step 1.05, and
      // cube 37 lands in cell (2, 2, 1), at (0, 0, -1.05).
      const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<float>(count))));
      const int x = i % side, y = (i / side) % side, z = i / (side * side);
      const float step = 4.2f / static_cast<float>(side - 1);
      return {static_cast<float>(x) * step - 2.1f, static_cast<float>(y) * step - 2.1f, static_cast<float>(z) * step - 2.1f};
    }
  }
}

class SwarmPart final : public EffectPart {
 public:
  SwarmPart() : EffectPart("e_btest", true) {}

 private:
  bool Setup(const SceneFile* scene) override {
    const SceneSection& swarm = scene->Section("swarm");
    // The minimum of 8 also keeps two divisors above zero: count_ - 1 in the colour blend below
    // and side - 1 in the lattice.
    count_ = swarm.Integer("count", 8, 1200);
    cube_ = swarm.Number("cube", {0.001f, 1});
    shapeBars_ = swarm.Integer("shape_bars", 1, 16);
    const SceneSection& look = scene->Section("look");
    colourA_ = look.Color("color_a");
    colourB_ = look.Color("color_b");
    backTop_ = ColorFromValue(look.Color("background_top"));
    backBottom_ = ColorFromValue(look.Color("background_bottom"));
    lights_ = SceneLights(*scene, {1, 1, 1, 1});

    unitCube_ = Box({0, 0, 0}, {1, 1, 1});
    MeshData all;
    for (int i = 0; i < count_; ++i) {
      MeshData one = unitCube_;
      one.SetColor(ColorFromValue(Lerp(colourA_, colourB_, static_cast<float>(i) / static_cast<float>(count_ - 1))));
      all.Append(one);
    }
    work_ = all.vertices;
    return backdrop_.Create(device()) && mesh_.Create(device(), all, true);
  }

  void Animate(float seconds) override { seconds_ = seconds; }

  void Place() {
    // Figures change on bar lines, the swarm pulses on every beat.
    const float phase = static_cast<float>(beat().beats / (tempo::kBeatsPerBar * shapeBars_));
    // The last figure wraps to the first: a phase of 3.2 goes from 3 to 0.
    const int from = static_cast<int>(std::fmod(phase, float(kShapes))), to = (from + 1) % kShapes;
    const float hold = 0.55f;  // part of each period spent on the figure
    float blend = std::clamp((phase - std::floor(phase) - hold) / (1.0f - hold), 0.0f, 1.0f);
    blend = blend * blend * (3.0f - 2.0f * blend);
    const float beat = EffectPart::beat().Accent(4.0);
    const std::size_t perCube = unitCube_.vertices.size();
    for (int i = 0; i < count_; ++i) {
      // Each cube leaves a little later than the one before: the swarm flows.
      const float delay = static_cast<float>(i) / static_cast<float>(count_) * 0.3f;
      // Delays stay below 0.3, so dividing by 0.7 brings every cube home by blend 1, and nothing
      // jumps when the next figure becomes `from`. At blend 0.5 the first cube is at 0.71 and the
      // middle one at 0.5.
      const float b = std::clamp((blend - delay) / 0.7f, 0.0f, 1.0f);
      D3DXVECTOR3 p = ShapePoint(from, i, count_) * (1.0f - b) + ShapePoint(to, i, count_) * b;
      p *= 1.0f + beat * 0.08f;
      D3DXMATRIX scale, spin, move, m;
      const float s = cube_ * (1.0f + beat * 0.35f);
      D3DXMatrixScaling(&scale, s, s, s);
      D3DXMatrixRotationYawPitchRoll(&spin, seconds_ * 1.3f + static_cast<float>(i), seconds_ * 0.9f + static_cast<float>(i) * 0.37f, 0);
      D3DXMatrixTranslation(&move, p.x, p.y, p.z);
      D3DXMatrixMultiply(&m, &scale, &spin);
      D3DXMatrixMultiply(&m, &m, &move);
      for (std::size_t k = 0; k < perCube; ++k) {
        // Cube i owns the i-th run of perCube vertices, in the order Setup appended them. Only
        // position and normal are rewritten; the colours from Setup stay.
        Vertex& v = work_[static_cast<std::size_t>(i) * perCube + k];
        D3DXVec3TransformCoord(&v.position, &unitCube_.vertices[k].position, &m);
        // Normals take the spin alone, since the scale in m would change their length.
        D3DXVec3TransformNormal(&v.normal, &unitCube_.vertices[k].normal, &spin);
      }
    }
    mesh_.Update(work_);
  }

  void Draw() override {
    IDirect3DDevice8* d = device();
    backdrop_.Draw(d, states(), backTop_, backBottom_);
    Place();
    // An orbit that cuts to a new side of the swarm every second bar.
    const int shot = std::max(0, beat().Bar() / 2);
    const float angle = seconds_ * 0.25f + static_cast<float>(shot) * 2.4f;
    const float distance = 9.0f - 1.5f * static_cast<float>(shot % 2);
    SetCamera(d, {std::sin(angle) * distance, 2.5f * std::sin(seconds_ * 0.2f + static_cast<float>(shot)), -std::cos(angle) * distance},
              {0, 0, 0}, {0, 1, 0}, 50.0f, ViewportAspect(), 0.5f, 60.0f);
    // Place has already put the vertices in world space, so the world matrix must add nothing.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetWorld(d, identity);
    SetLights(d, lights_.data(), static_cast<int>(lights_.size()));
    const D3DMATERIAL8 gloss = Material({1, 1, 1, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.9f, 0.9f, 0.9f, 1}, 20.0f, {0, 0, 0, 1});
    UseVertexColourMaterial(d, gloss);
    RenderStateSet lit = LitStates(nullptr);
    lit.ambient = 0xFF282830u;
    SetLinearFog(lit, backBottom_, 8.0f, 16.0f);
    states().Apply(lit);
    mesh_.Draw(d);
  }

  void ReleaseAll() override {
    mesh_.Release();
    backdrop_.Release();
  }

  int count_ = 0;
  float cube_ = 0.1f;
  int shapeBars_ = 3;
  D3DCOLORVALUE colourA_{}, colourB_{};
  D3DCOLOR backTop_ = 0, backBottom_ = 0;
  std::vector<D3DLIGHT8> lights_;
  MeshData unitCube_;
  std::vector<Vertex> work_;
  Mesh mesh_;
  Backdrop backdrop_;
  float seconds_ = 0;
};

}  // namespace

EffectPart* MakeSwarm() { return new SwarmPart(); }

}  // namespace effects
