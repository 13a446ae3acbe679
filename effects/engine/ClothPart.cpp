// e_endcloth: a sheet of woven cloth hanging from an invisible rail, rippling
// in a slow wind as the show draws to its close. Both faces are lit.
#include <cmath>

#include "effects/common/Backdrop.h"
#include "effects/common/EffectPart.h"
#include "effects/common/Geometry.h"
#include "effects/common/Textures.h"
#include "effects/engine/EnginePart.h"

namespace effects {
namespace {

class ClothPart final : public EffectPart {
 public:
  ClothPart() : EffectPart("e_endcloth", true) {}

 private:
  bool Setup(const SceneFile* scene) override {
    const SceneSection& cloth = scene->Section("cloth");
    cells_ = cloth.Integer("cells", 4, 120);
    width_ = cloth.Number("width");
    height_ = cloth.Number("height");
    wind_ = cloth.Number("wind");
    waves_ = cloth.Number("waves");
    const SceneSection& look = scene->Section("look");
    const D3DCOLORVALUE warp = look.Color("warp"), weft = look.Color("weft"), motif = look.Color("motif");
    backTop_ = ColorFromValue(look.Color("background_top"));
    backBottom_ = ColorFromValue(look.Color("background_bottom"));
    lights_ = SceneLights(*scene, {0.4f, 0.4f, 0.4f, 1});

    fabric_ = ProceduralTexture(device(), 256, [=](float u, float v) {
      const float threadU = 0.5f + 0.5f * std::sin(u * 2.0f * D3DX_PI * 64.0f);
      const float threadV = 0.5f + 0.5f * std::sin(v * 2.0f * D3DX_PI * 64.0f);
      const bool over = (static_cast<int>(u * 64.0f) + static_cast<int>(v * 64.0f)) & 1;
      D3DCOLORVALUE c = over ? Lerp(warp, weft, threadV * 0.3f) : Lerp(weft, warp, threadU * 0.3f);
      // Diamonds across the sheet.
      const float du = std::fabs(std::fmod(u * 4.0f, 1.0f) - 0.5f), dv = std::fabs(std::fmod(v * 4.0f, 1.0f) - 0.5f);
      const float diamond = du + dv;
      if (diamond > 0.36f && diamond < 0.42f) c = motif;
      if (diamond < 0.08f) c = motif;
      return ColorFromValue(c);
    });
    if (!fabric_ || !backdrop_.Create(device())) return false;
    flat_ = Grid(cells_, cells_, width_, height_, [](float, float) { return 0.0f; });
    // Stand the grid up: x across, y down from the rail at the top.
    for (Vertex& v : flat_.vertices) {
      v.position = {v.position.x, -v.position.z, 0};
      v.diffuse = 0xFFFFFFFFu;
    }
    MeshData twoSided = flat_;
    MeshData back = flat_;
    for (std::size_t i = 0; i + 2 < back.indices.size(); i += 3) std::swap(back.indices[i + 1], back.indices[i + 2]);
    twoSided.Append(back);
    sheet_ = twoSided;
    return mesh_.Create(device(), twoSided, true);
  }

  void Animate(float seconds) override { seconds_ = seconds; }

  // Waves travel from the rail's left end; the free bottom edge swings most.
  void Wave() {
    const std::size_t half = flat_.vertices.size();
    MeshData front = flat_;
    for (Vertex& v : front.vertices) {
      const float fromRail = (height_ * 0.5f - v.position.y) / height_;   // 0 at the rail, 1 at the hem
      const float across = (v.position.x + width_ * 0.5f) / width_;
      const float t = seconds_ * wind_;
      const float sway = std::sin(across * waves_ * 2.0f + fromRail * 2.0f - t * 2.0f) * 0.45f +
                         std::sin(across * waves_ * 3.7f - t * 3.1f + fromRail * 4.0f) * 0.18f;
      v.position.z = sway * (0.25f + fromRail);
      v.position.x += std::sin(t * 0.7f + fromRail * 2.0f) * 0.15f * fromRail;
    }
    front.ComputeNormals();
    for (std::size_t i = 0; i < half; ++i) {
      sheet_.vertices[i] = front.vertices[i];
      sheet_.vertices[half + i] = front.vertices[i];
      sheet_.vertices[half + i].normal = -front.vertices[i].normal;
    }
    mesh_.Update(sheet_.vertices);
  }

  void Draw() override {
    IDirect3DDevice8* d = device();
    backdrop_.Draw(d, states(), backTop_, backBottom_);
    Wave();
    const float pull = seconds_ * 0.25f;
    SetCamera(d, {-2.5f + pull * 0.6f, -0.4f, -8.0f - pull}, {0, -0.3f, 0}, {0, 1, 0}, 50.0f, ViewportAspect(), 0.5f, 60.0f);
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, 0.35f);
    SetWorld(d, turn);
    SetLights(d, lights_.data(), static_cast<int>(lights_.size()));
    const D3DMATERIAL8 cloth = Material({1, 1, 1, 1}, {0.3f, 0.28f, 0.3f, 1}, {0.25f, 0.25f, 0.25f, 1}, 10.0f, {0, 0, 0, 1});
    UseVertexColourMaterial(d, cloth);
    RenderStateSet lit = LitStates(fabric_.get());
    lit.ambient = 0xFF302830u;
    states().Apply(lit);
    mesh_.Draw(d);
  }

  void ReleaseAll() override {
    mesh_.Release();
    fabric_.Reset();
    backdrop_.Release();
  }

  int cells_ = 40;
  float width_ = 6, height_ = 4, wind_ = 1, waves_ = 2;
  D3DCOLOR backTop_ = 0, backBottom_ = 0;
  std::vector<D3DLIGHT8> lights_;
  MeshData flat_, sheet_;
  Mesh mesh_;
  ComPtr<IDirect3DTexture8> fabric_;
  Backdrop backdrop_;
  float seconds_ = 0;
};

}  // namespace

DemoPart* MakeCloth() { return new ClothPart(); }

}  // namespace effects
