// e_drev: a tree that grows from a seed: the trunk rises, branches split off
// and thicken as they age, and blossoms open at the tips at the end.
#include <algorithm>
#include <cmath>
#include <random>

#include "effects/common/EffectPart.h"
#include "effects/common/Geometry.h"
#include "effects/common/Textures.h"
#include "effects/engine/EnginePart.h"

namespace effects {
namespace {

// Grows a fractal tree and draws it with glowing quads at its tips. Setup reads the scene
// settings, lets Grow lay out the full-size branches recursively, and creates meshes whose vertex
// counts then stay fixed. Animate stores the time; Draw turns it into a growth value from 0 to 1,
// has Rebuild reshape the branch tubes for it, and adds the blossoms near the end. The branch list
// is not changed after Setup, so a frame depends on the time and the beat, not on earlier frames.
constexpr int kSides = 7;

struct Branch {
  D3DXVECTOR3 from, direction;
  float length, radius;
  float birth;     // growth (0..1 of the whole) at which the branch starts
  float duration;  // growth it takes to reach full length
  int depth;
};

class TreePart final : public EffectPart {
 public:
  TreePart() : EffectPart("e_drev", true) {}

 private:
  bool Setup(const SceneFile* scene) override {
    const SceneSection& tree = scene->Section("tree");
    depth_ = tree.Integer("depth", 1, 8);
    children_ = tree.Integer("children", 1, 4);
    spread_ = D3DXToRadian(tree.Number("spread", {0, 180}));
    shrink_ = tree.Number("shrink", {0.05f, 1});
    // The lower bound also keeps the division by growSeconds_ in Draw away from zero.
    growSeconds_ = tree.Number("grow_seconds", {0.1f, 3600});
    const SceneSection& look = scene->Section("look");
    bark_ = look.Color("bark");
    young_ = look.Color("young");
    blossom_ = look.Color("blossom");
    const SceneSection& camera = scene->Section("camera");
    distance_ = camera.Number("distance", {0.5f, 1000});
    fov_ = camera.Number("fov", {1, 179});
    lights_ = SceneLights(*scene, {0.3f, 0.3f, 0.3f, 1});

    branches_.clear();
    std::mt19937 random(static_cast<unsigned>(tree.Integer("seed", 0, 1 << 24)));
    Grow({0, -3.2f, 0}, {0, 1, 0}, tree.Number("trunk", {0.01f, 100}), tree.Number("radius", {0.001f, 10}), 0.0f, 0,
         random);
    // A tube counts as two rings of kSides + 1 vertices, 16 in all, so up to 3750 branches pass
    // and vertex numbers fit 16-bit indices. Four children give 1365 branches at depth 6, which
    // pass, and 5461 at depth 7, which throw.
    if (branches_.size() * (kSides + 1) * 2 > 60000) throw SceneError("[tree] too many branches");
    work_ = {};
    // The shape here is provisional: this pass fixes the vertex count and the indices. Rebuild
    // overwrites the vertices in the same branch order, so both must use kSides.
    for (const Branch& b : branches_) work_.Append(Segment(b.from, b.from + b.direction, b.radius, b.radius, kSides));
    glow_ = TextureFromTexels(device(), GlowTexels(64));
    if (!glow_) return false;
    // Tips are taken at full branch length. The last generation reaches it by g = 0.7 at any
    // allowed depth, before blossoms start to open at 0.8.
    tips_.clear();
    for (const Branch& b : branches_)
      if (b.depth == depth_ - 1) tips_.push_back(b.from + b.direction * b.length);
    MeshData blossoms;
    const D3DCOLOR colour = ColorFromValue(blossom_);
    for (std::size_t i = 0; i < tips_.size(); ++i) {
      const auto base = static_cast<std::uint16_t>(blossoms.vertices.size());
      const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
      for (const auto& uv : corners) blossoms.vertices.push_back({tips_[i], {0, 0, -1}, colour, uv[0], uv[1]});
      blossoms.indices.insert(blossoms.indices.end(), {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                                       static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 3),
                                                       static_cast<std::uint16_t>(base + 2)});
    }
    // Colours and texture coordinates stay as set here; Draw changes just the positions in this
    // copy.
    petals_ = blossoms.vertices;
    return mesh_.Create(device(), work_, true) && blossoms_.Create(device(), blossoms, true);
  }

  // Branches grow one generation after another; each child starts when its
  // parent is two thirds grown.
  void Grow(const D3DXVECTOR3& from, const D3DXVECTOR3& direction, float length, float radius, float birth,
            int depth, std::mt19937& random) {
    const float duration = 1.0f / static_cast<float>(depth_ + 1);
    // With depth_ 6, duration is 1/7, so a branch takes 0.2 of the growth to lengthen. The last
    // generation is born at 5 * 0.66 / 7 = 0.47 and is full length at 0.67.
    branches_.push_back({from, direction, length, radius, birth, duration * 1.4f, depth});
    if (depth + 1 >= depth_) return;
    std::uniform_real_distribution<float> jitter(-0.35f, 0.35f);
    const D3DXVECTOR3 tip = from + direction * length;
    D3DXVECTOR3 side;
    // The cross product needs a reference that is not parallel to the branch, or side would be
    // zero. The vertical trunk therefore uses the x axis.
    const D3DXVECTOR3 reference = std::fabs(direction.y) < 0.9f ? D3DXVECTOR3(0, 1, 0) : D3DXVECTOR3(1, 0, 0);
    D3DXVec3Cross(&side, &direction, &reference);
    D3DXVec3Normalize(&side, &side);
    const float turn = jitter(random) * 3.0f;
    for (int c = 0; c < children_; ++c) {
      const float around = turn + static_cast<float>(c) * 2.0f * D3DX_PI / static_cast<float>(children_);
      D3DXMATRIX aroundAxis, tiltAxis;
      D3DXMatrixRotationAxis(&aroundAxis, &direction, around);
      D3DXVECTOR3 axis;
      D3DXVec3TransformNormal(&axis, &side, &aroundAxis);
      // The axis is perpendicular to the branch, so this angle is how far the child leans away
      // from it: spread_ times 0.65 to 1.35.
      D3DXMatrixRotationAxis(&tiltAxis, &axis, spread_ * (1.0f + jitter(random)));
      D3DXVECTOR3 child;
      D3DXVec3TransformNormal(&child, &direction, &tiltAxis);
      child.y += 0.25f;  // reach for the light
      // Must follow the upward nudge: lengths are applied by multiplying the direction, so it has
      // to be a unit vector.
      D3DXVec3Normalize(&child, &child);
      Grow(tip, child, length * shrink_ * (1.0f + jitter(random) * 0.5f), radius * 0.62f,
           birth + duration * 0.66f, depth + 1, random);
    }
  }

  void Animate(float seconds) override { seconds_ = seconds; }

  // The tree grows in surges: most of each beat's growth comes right after
  // the beat, so it keeps pace with the clock from one beat to the next.
  float GrowthSeconds() const {
    const float fraction = static_cast<float>(beat().BeatFraction());
    // Cubic ease-out: halfway through a beat surge is 0.875, putting growth 0.375 of a beat ahead
    // of the clock. The lead is zero at fractions 0 and 1, so beats join without a jump.
    const float surge = 1.0f - (1.0f - fraction) * (1.0f - fraction) * (1.0f - fraction);
    return seconds_ + (surge - fraction) * static_cast<float>(tempo::kBeatSeconds);
  }

  // Rewrites every branch's tube for the growth g: length follows an ease
  // out, thickness keeps growing a little after the length is reached.
  void Rebuild(float g) {
    std::size_t vertex = 0;
    for (const Branch& b : branches_) {
      // Zero before birth and one after full length. At t = 0.5 the ease-out below already gives
      // 75% of the length.
      const float t = std::clamp((g - b.birth) / b.duration, 0.0f, 1.0f);
      const float length = b.length * (1.0f - (1.0f - t) * (1.0f - t));
      const float thick = b.radius * std::clamp(0.15f + 0.85f * std::clamp((g - b.birth) / (b.duration * 1.6f), 0.0f, 1.0f), 0.0f, 1.0f);
      const D3DCOLOR colour = ColorFromValue(Lerp(young_, bark_, std::clamp((g - b.birth) * 2.0f, 0.0f, 1.0f)));
      // The minimum length keeps the two ends apart, so an unborn branch still has a direction and
      // fills its share of the vertices. The 0.7 taper leaves the end slightly wider than a
      // child's 0.62 radius.
      MeshData segment = Segment(b.from, b.from + b.direction * std::max(length, 1e-3f), thick, thick * 0.7f, kSides);
      for (const Vertex& v : segment.vertices) {
        work_.vertices[vertex] = v;
        work_.vertices[vertex++].diffuse = colour;
      }
    }
    mesh_.Update(work_.vertices);
  }

  void Draw() override {
    IDirect3DDevice8* d = device();
    const float g = std::clamp(GrowthSeconds() / growSeconds_, 0.0f, 1.0f);
    Rebuild(g);
    const float angle = seconds_ * 0.18f;
    // The camera closes in from 1.15 to 0.9 times distance_ as the tree grows.
    const float distance = distance_ * (1.15f - 0.25f * g);
    SetCamera(d, {std::sin(angle) * distance, 0.8f + g * 1.2f, -std::cos(angle) * distance}, {0, 0.9f + g * 1.1f, 0},
              {0, 1, 0}, fov_, ViewportAspect(), 0.3f, 80.0f);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetWorld(d, identity);
    SetLights(d, lights_.data(), static_cast<int>(lights_.size()));
    const D3DMATERIAL8 wood = Material({1, 1, 1, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.2f, 0.2f, 0.2f, 1}, 12.0f, {0, 0, 0, 1});
    UseVertexColourMaterial(d, wood);
    RenderStateSet lit = LitStates(nullptr);
    lit.ambient = 0xFF504030u;
    states().Apply(lit);
    mesh_.Draw(d);

    // Blossoms open over the last fifth of the growth and shimmer.
    const float open = std::clamp((g - 0.8f) / 0.2f, 0.0f, 1.0f);
    if (open <= 0) return;
    // Camera-facing: the quads span the view's right and up directions.
    D3DXMATRIX view;
    d->GetTransform(D3DTS_VIEW, &view);
    // A Direct3D view matrix holds the camera's axes in its columns, so they can be read without
    // inverting it.
    const D3DXVECTOR3 right(view._11, view._21, view._31), up(view._12, view._22, view._32);
    const float kick = 1.0f + 0.3f * beat().Accent(4.0);
    for (std::size_t i = 0; i < tips_.size(); ++i) {
      // The sine term swings the size between 50% and 100%; adding i shifts the phase so that
      // blossoms do not pulse together.
      const float size = 0.24f * open * kick * (0.75f + 0.25f * std::sin(seconds_ * 5.0f + static_cast<float>(i)));
      // The corner order must match the texture coordinates set in Setup: top left, top right,
      // bottom left, bottom right.
      const D3DXVECTOR3 offsets[4] = {(-right + up) * size, (right + up) * size, (-right - up) * size, (right - up) * size};
      for (std::size_t k = 0; k < 4; ++k) petals_[i * 4 + k].position = tips_[i] + offsets[k];
    }
    blossoms_.Update(petals_);
    RenderStateSet glow = AdditiveStates(glow_.get());
    states().Apply(glow);
    blossoms_.Draw(d);
  }

  // Drops the device resources but keeps the CPU-side arrays, which Setup clears or replaces when
  // it builds them again.
  void ReleaseAll() override {
    mesh_.Release();
    blossoms_.Release();
    glow_.Reset();
  }

  int depth_ = 6, children_ = 2;
  // spread_ is in radians, though the scene gives degrees; fov_ stays in degrees.
  float spread_ = 0.5f, shrink_ = 0.7f, growSeconds_ = 18, distance_ = 9, fov_ = 50;
  D3DCOLORVALUE bark_{}, young_{}, blossom_{};
  std::vector<D3DLIGHT8> lights_;
  std::vector<Branch> branches_;
  MeshData work_;
  std::vector<D3DXVECTOR3> tips_;
  std::vector<Vertex> petals_;
  Mesh mesh_, blossoms_;
  ComPtr<IDirect3DTexture8> glow_;
  float seconds_ = 0;
};

}  // namespace

// TreePart is local to this source file, so outside code creates it here. No pointer is kept, so
// the caller owns the object.
EffectPart* MakeTree() { return new TreePart(); }

}  // namespace effects
