// e_blob1 and e_blob2: glossy blobs that breathe and wobble as they circle
// one another, lit by coloured lights and reflecting a soft studio.
#include <cmath>

#include "effects/common/Backdrop.h"
#include "effects/common/EffectPart.h"
#include "effects/common/Geometry.h"
#include "effects/common/Textures.h"
#include "effects/engine/EnginePart.h"

namespace effects {
namespace {

struct Blob {
  float phase;   // radians along the orbit
  float tilt;    // orbit inclination
  float size;
};

class BlobsPart final : public EffectPart {
 public:
  explicit BlobsPart(const char* partName) : EffectPart(partName, true) {}

 private:
  bool Setup(const SceneFile* scene) override {
    const SceneSection& blobs = scene->Section("blobs");
    count_ = blobs.Integer("count", 1, 8);
    radius_ = blobs.Number("radius");
    orbit_ = blobs.Number("orbit");
    wobble_ = blobs.Number("wobble");
    frequency_ = blobs.Number("frequency");
    speed_ = blobs.Number("speed");
    pulse_ = blobs.Number("pulse", 0.5f);
    const SceneSection& look = scene->Section("look");
    colourA_ = look.Color("color_a");
    colourB_ = look.Color("color_b");
    reflection_ = look.Number("reflection");
    backTop_ = ColorFromValue(look.Color("background_top"));
    backBottom_ = ColorFromValue(look.Color("background_bottom"));
    const SceneSection& camera = scene->Section("camera");
    distance_ = camera.Number("distance");
    height_ = camera.Number("height");
    fov_ = camera.Number("fov");
    spin_ = camera.Number("spin");
    lights_ = SceneLights(*scene, {1, 1, 1, 1});

    for (int i = 0; i < count_; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(count_);
      blobs_.push_back({f * 2.0f * D3DX_PI, std::sin(f * 7.1f) * 0.6f, 0.75f + 0.5f * std::fabs(std::sin(f * 5.3f + 1.0f))});
    }
    base_ = Sphere(1.0f, 36, 48);
    work_ = base_;
    environment_ = EnvironmentTexture(device(), 256, look.Color("sky"), look.Color("horizon"));
    if (!environment_ || !backdrop_.Create(device())) return false;
    meshes_.resize(static_cast<std::size_t>(count_));
    for (Mesh& mesh : meshes_)
      if (!mesh.Create(device(), base_, true)) return false;
    return true;
  }

  void Animate(float seconds) override { seconds_ = seconds; }

  // Moves each vertex of the unit sphere along its normal by a travelling
  // interference of three waves, then recomputes the normals.
  void Deform(int index) {
    const float t = seconds_ * speed_;
    const float k = frequency_;
    const float phase = static_cast<float>(index) * 1.7f;
    const float breathe = 1.0f + pulse_ * 0.12f * std::sin(seconds_ * 2.0f * D3DX_PI * 0.5f + phase);
    for (std::size_t i = 0; i < base_.vertices.size(); ++i) {
      const D3DXVECTOR3& n = base_.vertices[i].normal;
      const float w = std::sin(k * n.x + t + phase) * std::sin(k * n.y + 1.3f * t) * std::sin(k * n.z + 0.7f * t + phase);
      const float r = breathe * (1.0f + wobble_ * w);
      work_.vertices[i].position = n * r;
      const float mix = 0.5f + 0.5f * n.y;
      work_.vertices[i].diffuse = ColorFromValue(Lerp(colourA_, colourB_, mix * mix));
    }
    work_.ComputeNormals();
    meshes_[static_cast<std::size_t>(index)].Update(work_.vertices);
  }

  D3DXMATRIX BlobWorld(int index) const {
    const Blob& blob = blobs_[static_cast<std::size_t>(index)];
    const float angle = blob.phase + seconds_ * 0.45f * speed_;
    const float r = orbit_ * (0.8f + 0.2f * std::sin(seconds_ * 0.7f + blob.phase));
    const D3DXVECTOR3 centre(std::cos(angle) * r, std::sin(angle * 2.0f + blob.tilt) * r * 0.35f,
                             std::sin(angle) * r * std::cos(blob.tilt));
    D3DXMATRIX scale, spin, move, world;
    D3DXMatrixScaling(&scale, radius_ * blob.size, radius_ * blob.size, radius_ * blob.size);
    D3DXMatrixRotationYawPitchRoll(&spin, seconds_ * 0.3f + blob.phase, seconds_ * 0.2f, 0);
    D3DXMatrixTranslation(&move, centre.x, centre.y, centre.z);
    D3DXMatrixMultiply(&world, &scale, &spin);
    D3DXMatrixMultiply(&world, &world, &move);
    return world;
  }

  void Draw() override {
    IDirect3DDevice8* d = device();
    backdrop_.Draw(d, states(), backTop_, backBottom_);
    const float angle = seconds_ * spin_;
    const D3DXVECTOR3 eye(std::sin(angle) * distance_, height_ + std::sin(seconds_ * 0.3f) * 0.8f,
                          -std::cos(angle) * distance_);
    SetCamera(d, eye, {0, 0, 0}, {0, 1, 0}, fov_, ViewportAspect(), 0.5f, 100.0f);
    SetLights(d, lights_.data(), static_cast<int>(lights_.size()));
    const D3DMATERIAL8 gloss = Material({1, 1, 1, 1}, {0.25f, 0.25f, 0.3f, 1}, {1, 1, 1, 1}, 40.0f, {0, 0, 0, 1});
    UseVertexColourMaterial(d, gloss);

    RenderStateSet lit = LitStates(nullptr);
    lit.ambient = 0xFF303040u;
    RenderStateSet shine = EnvironmentStates(environment_.get());
    shine.textureFactor = ColorFromValue({reflection_, reflection_, reflection_, 1});
    shine.colorArg1[0] = D3DTA_TEXTURE;
    shine.colorArg2[0] = D3DTA_TFACTOR;
    shine.SetColorOp(0, D3DTOP_MODULATE);
    for (int i = 0; i < count_; ++i) {
      Deform(i);
      SetWorld(d, BlobWorld(i));
      states().Apply(lit);
      meshes_[static_cast<std::size_t>(i)].Draw(d);
      states().Apply(shine);
      meshes_[static_cast<std::size_t>(i)].Draw(d);
    }
  }

  void ReleaseAll() override {
    meshes_.clear();
    environment_.Reset();
    backdrop_.Release();
  }

  int count_ = 0;
  float radius_ = 1, orbit_ = 1, wobble_ = 0, frequency_ = 1, speed_ = 1, pulse_ = 0.5f;
  float reflection_ = 0.5f, distance_ = 8, height_ = 1, fov_ = 55, spin_ = 0.1f;
  D3DCOLORVALUE colourA_{}, colourB_{};
  D3DCOLOR backTop_ = 0, backBottom_ = 0;
  std::vector<D3DLIGHT8> lights_;
  std::vector<Blob> blobs_;
  MeshData base_, work_;
  std::vector<Mesh> meshes_;
  ComPtr<IDirect3DTexture8> environment_;
  Backdrop backdrop_;
  float seconds_ = 0;
};

}  // namespace

DemoPart* MakeBlob1() { return new BlobsPart("e_blob1"); }
DemoPart* MakeBlob2() { return new BlobsPart("e_blob2"); }

}  // namespace effects
