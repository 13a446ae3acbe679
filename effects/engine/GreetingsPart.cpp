// e_greets: greetings to friendly groups, one name at a time, in chrome block
// letters that tumble in from the depth, ripple, and fly off again.
#include <algorithm>
#include <cmath>
#include <map>

#include "effects/common/Backdrop.h"
#include "effects/common/EffectPart.h"
#include "effects/common/Geometry.h"
#include "effects/common/Textures.h"
#include "effects/engine/BlockFont.h"
#include "effects/engine/EnginePart.h"

namespace effects {
namespace {

constexpr float kArrive = 0.9f;   // seconds a name takes to fly in
constexpr float kLeave = 0.7f;    // seconds it takes to fly off
constexpr float kStagger = 0.07f; // delay between neighbouring letters

class GreetingsPart final : public EffectPart {
 public:
  GreetingsPart() : EffectPart("e_greets", true) {}

 private:
  bool Setup(const SceneFile* scene) override {
    const SceneSection& greets = scene->Section("greets");
    names_ = Names(greets);
    hold_ = greets.Number("hold");
    block_ = greets.Number("block");
    if (hold_ < kArrive + kLeave || block_ <= 0) throw SceneError("[greets] hold or block out of range");
    const SceneSection& look = scene->Section("look");
    top_ = look.Color("letter_top");
    bottom_ = look.Color("letter_bottom");
    shine_ = look.Number("reflection");
    backTop_ = ColorFromValue(look.Color("background_top"));
    backBottom_ = ColorFromValue(look.Color("background_bottom"));
    const SceneSection& camera = scene->Section("camera");
    distance_ = camera.Number("distance");
    fov_ = camera.Number("fov");
    lights_ = SceneLights(*scene, {1, 1, 1, 1});

    for (const std::string& name : names_)
      for (char c : name)
        if (c != ' ' && glyphs_.find(c) == glyphs_.end() && !BuildGlyph(c)) return false;
    environment_ = EnvironmentTexture(device(), 256, look.Color("sky"), look.Color("horizon"));
    return environment_ && backdrop_.Create(device());
  }

  static std::vector<std::string> Names(const SceneSection& greets) {
    std::vector<std::string> names;
    for (const std::string& word : greets.Words("names")) {
      std::string name = word;
      std::replace(name.begin(), name.end(), '_', ' ');
      names.push_back(name);
    }
    return names;
  }

  // One mesh per character: a block per lit pixel, centred on the glyph.
  bool BuildGlyph(char c) {
    MeshData glyph;
    const auto rows = BlockGlyph(c);
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int column = 0; column < kGlyphWidth; ++column) {
        if (!(rows[static_cast<std::size_t>(row)] & (1 << (kGlyphWidth - 1 - column)))) continue;
        const D3DXVECTOR3 centre((static_cast<float>(column) - 2.0f) * block_, (3.0f - static_cast<float>(row)) * block_, 0);
        MeshData cube = Box(centre, D3DXVECTOR3(0.46f, 0.46f, 0.9f) * block_);
        cube.SetColor(ColorFromValue(Lerp(top_, bottom_, static_cast<float>(row) / (kGlyphHeight - 1))));
        glyph.Append(cube);
      }
    }
    if (glyph.vertices.empty()) return true;  // blank glyphs draw nothing
    return glyphs_[c].Create(device(), glyph);
  }

  void Animate(float seconds) override { seconds_ = seconds; }

  // The world matrix of letter `i` of `count` at `local` seconds into its name.
  D3DXMATRIX LetterWorld(int i, int count, float local) const {
    const float advance = (kGlyphWidth + 1) * block_;
    const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * advance;
    const float arrive = std::clamp((local - static_cast<float>(i) * kStagger) / kArrive, 0.0f, 1.0f);
    const float leave = std::clamp((local - (hold_ - kLeave) - static_cast<float>(i) * kStagger * 0.5f) / kLeave, 0.0f, 1.0f);
    const float in = 1.0f - std::pow(1.0f - arrive, 3.0f);  // ease out
    const float out = leave * leave;                           // ease in
    const float ripple = std::sin(local * 3.0f - static_cast<float>(i) * 0.6f) * 0.12f;
    D3DXMATRIX spin, move, world;
    D3DXMatrixRotationYawPitchRoll(&spin, (1.0f - in) * 3.0f + out * -2.5f + ripple * 0.6f, (1.0f - in) * 1.5f + out * 1.2f, 0);
    D3DXMatrixTranslation(&move, x + out * x * 1.5f, ripple + out * 6.0f, (1.0f - in) * 30.0f + out * 12.0f);
    D3DXMatrixMultiply(&world, &spin, &move);
    return world;
  }

  void Draw() override {
    IDirect3DDevice8* d = device();
    backdrop_.Draw(d, states(), backTop_, backBottom_);
    const int index = std::min(static_cast<int>(seconds_ / hold_), static_cast<int>(names_.size()) - 1);
    const float local = seconds_ - static_cast<float>(index) * hold_;
    const std::string& name = names_[static_cast<std::size_t>(index)];
    const int count = static_cast<int>(name.size());
    // Wide names need more room: the camera backs off to fit them.
    const float width = static_cast<float>(count) * (kGlyphWidth + 1) * block_;
    const float distance = std::max(distance_, width * 1.25f);
    // Seen a little from below and from the side, swinging slowly: the
    // blocks show their depth.
    const float sway = std::sin(seconds_ * 0.4f) * 0.42f;
    SetCamera(d, {std::sin(sway) * distance, -1.6f + std::sin(seconds_ * 0.3f) * 0.8f, -std::cos(sway) * distance},
              {0, 0.2f, 0}, {0, 1, 0}, fov_, ViewportAspect(), 0.5f, 120.0f);
    SetLights(d, lights_.data(), static_cast<int>(lights_.size()));
    const D3DMATERIAL8 metal = Material({1, 1, 1, 1}, {0.2f, 0.2f, 0.25f, 1}, {1, 1, 1, 1}, 30.0f, {0, 0, 0, 1});
    UseVertexColourMaterial(d, metal);
    RenderStateSet lit = LitStates(nullptr);
    lit.ambient = 0xFF282830u;
    RenderStateSet shine = EnvironmentStates(environment_.get());
    shine.textureFactor = ColorFromValue({shine_, shine_, shine_, 1});
    shine.colorArg2[0] = D3DTA_TFACTOR;
    shine.SetColorOp(0, D3DTOP_MODULATE);
    for (int i = 0; i < count; ++i) {
      const auto glyph = glyphs_.find(name[static_cast<std::size_t>(i)]);
      if (glyph == glyphs_.end()) continue;
      SetWorld(d, LetterWorld(i, count, local));
      states().Apply(lit);
      glyph->second.Draw(d);
      states().Apply(shine);
      glyph->second.Draw(d);
    }
  }

  void ReleaseAll() override {
    glyphs_.clear();
    environment_.Reset();
    backdrop_.Release();
  }

  std::vector<std::string> names_;
  float hold_ = 3.6f, block_ = 0.2f, shine_ = 0.5f, distance_ = 10, fov_ = 50;
  D3DCOLORVALUE top_{}, bottom_{};
  D3DCOLOR backTop_ = 0, backBottom_ = 0;
  std::vector<D3DLIGHT8> lights_;
  std::map<char, Mesh> glyphs_;
  ComPtr<IDirect3DTexture8> environment_;
  Backdrop backdrop_;
  float seconds_ = 0;
};

}  // namespace

DemoPart* MakeGreetings() { return new GreetingsPart(); }

}  // namespace effects
