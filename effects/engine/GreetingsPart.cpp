// e_greets: greetings to friendly groups in solid chrome letters. Each name
// flies in from the depth of a cool studio and lands on a bar line, where a
// bright band sweeps over its chrome; it holds for two bars, mirrored in the
// polished floor, then soars up out of the frame as the next one lands.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "effects/common/EffectPart.h"
#include "effects/common/Geometry.h"
#include "effects/engine/BlockFont.h"
#include "effects/engine/BlockLettering.h"
#include "effects/engine/ChromeStudio.h"
#include "effects/engine/EnginePart.h"

namespace effects {
namespace {

constexpr float kBarSeconds = static_cast<float>(tempo::kBeatSeconds * tempo::kBeatsPerBar);
constexpr float kArrive = 1.3f;   // seconds a name flies in before its bar line
constexpr float kLeave = 0.7f;    // seconds it takes to fly past the camera
constexpr float kSweep = 0.7f;    // seconds the band takes to sweep the letters
constexpr D3DCOLOR kChromeDiffuse = 0xFF58585Cu;  // chrome shows little of its own colour
constexpr std::size_t kMostNames = 32, kLongestName = 24;

// 0 before `start`, 1 after `start + length`, eased between.
float Progress(float t, float start, float length) { return std::clamp((t - start) / length, 0.0f, 1.0f); }
float EaseOut(float s) { return 1.0f - (1.0f - s) * (1.0f - s) * (1.0f - s); }

class GreetingsPart final : public EffectPart {
 public:
  GreetingsPart() : EffectPart("e_greets", true) {}

 private:
  void Prepare(const SceneFile* scene) override {
    const SceneSection& greets = scene->Section("greets");
    names_ = Names(greets);
    barsPerName_ = greets.Integer("bars", 1, 8);
    const LetteringShape shape{greets.Number("block", {0.02f, 2.0f}), 0.0f, greets.Number("bevel", {0.05f, 0.45f})};
    block_ = shape.cell;
    const SceneSection& look = scene->Section("look");
    tint_ = ColorFromValue(look.Color("chrome"));
    const StudioColours studio{look.Color("sky"), look.Color("horizon"), look.Color("floor")};
    wallTop_ = look.Color("background_top");
    wallBottom_ = look.Color("background_bottom");
    const SceneSection& camera = scene->Section("camera");
    distance_ = camera.Number("distance", {1.0f, 100.0f});
    fov_ = camera.Number("fov", {10.0f, 120.0f});
    lights_ = SceneLights(*scene, {1, 1, 1, 1});

    LetteringShape solid = shape;
    solid.depth = greets.Number("depth", {0.1f, 4.0f}) * shape.cell;
    BuildNames(solid);
    studioTexels_ = StudioReflectionTexels(256, studio);
    floorColour_ = look.Color("floor");
  }

  bool Setup(const SceneFile*) override {
    for (NameMesh& name : nameMeshes_) {
      if (!name.letters.vertices.empty() && !name.mesh.Create(device(), name.letters, true)) return false;
    }
    studio_ = TextureFromTexels(device(), std::exchange(studioTexels_, {}));
    if (!studio_) return false;
    return floor_.Create(device(), FloorMesh()) && wall_.Create(device(), WallMesh());
  }

  static std::vector<std::string> Names(const SceneSection& greets) {
    std::vector<std::string> names;
    for (const std::string& word : greets.Words("names")) {
      std::string name = word;
      std::replace(name.begin(), name.end(), '_', ' ');
      if (name.size() > kLongestName) throw SceneError("[greets] a name has at most 24 letters");
      names.push_back(name);
    }
    if (names.size() > kMostNames) throw SceneError("[greets] at most 32 names");
    return names;
  }

  // Each name's letters in one dynamic mesh, placed on the CPU every frame:
  // a name is then two draws (mirrored and upright), not two per letter.
  void BuildNames(const LetteringShape& shape) {
    std::map<char, MeshData> glyphs;
    nameMeshes_.clear();
    nameMeshes_.reserve(names_.size());  // the meshes stay where they are built
    for (const std::string& name : names_) {
      NameMesh& placed = nameMeshes_.emplace_back();
      for (char c : name) {
        auto glyph = glyphs.find(c);
        if (glyph == glyphs.end()) {
          glyph = glyphs.emplace(c, ExtrudedGlyph(c, shape)).first;
          glyph->second.SetColor(kChromeDiffuse);
        }
        placed.firstVertex.push_back(placed.letters.vertices.size());
        placed.letters.Append(glyph->second);
      }
      placed.firstVertex.push_back(placed.letters.vertices.size());
      placed.placed = placed.letters.vertices;
    }
  }

  float FloorY() const { return -block_ * (kGlyphHeight * 0.5f + 0.9f); }

  // A polished floor, its colour fading into the wall's foot far away; its
  // alpha lets the mirrored letters beneath show through. Untextured: it is
  // half the screen.
  MeshData FloorMesh() const {
    MeshData floor = Grid(1, 16, 400.0f, 160.0f, [](float, float) { return 0.0f; });
    const D3DCOLORVALUE near = {floorColour_.r, floorColour_.g, floorColour_.b, 0.8f};
    const D3DCOLORVALUE far = {wallBottom_.r, wallBottom_.g, wallBottom_.b, 1.0f};
    for (Vertex& v : floor.vertices) {
      v.position.y = FloorY();
      v.position.z += 60.0f;
      const float fade = std::clamp((v.position.z - distance_ * 0.3f) / (distance_ * 6.0f), 0.0f, 1.0f);
      v.diffuse = ColorFromValue(Lerp(near, far, std::sqrt(fade)));
    }
    return floor;
  }

  // The studio's far wall, standing on the floor's far edge: the horizon's
  // colour low down, darkening upwards. The wall and the floor cover the
  // screen once between them, so no backdrop is drawn beneath.
  MeshData WallMesh() const {
    constexpr float kFar = 140.0f;
    MeshData wall = Grid(1, 12, 400.0f, 160.0f, [](float, float) { return 0.0f; });
    for (Vertex& v : wall.vertices) {
      const float up = v.v;  // 0 at the bottom edge after standing it up
      v.position = {v.position.x, FloorY() + up * 160.0f, kFar};
      v.diffuse = ColorFromValue(Lerp(wallBottom_, wallTop_, std::pow(up, 0.35f)));
    }
    return wall;
  }

  // Names keep to the bars of the section's music.
  void Animate(float) override { seconds_ = static_cast<float>(beat().SectionSeconds()); }

  float NameSeconds() const { return static_cast<float>(barsPerName_) * kBarSeconds; }

  // Where letter `i` of `count` of name number `index` is at `seconds`: it
  // comes from the depth along a path of its own name's, lands on the
  // name's bar line with a small recoil, bobs while it holds, and soars up
  // and out in the last moments before the next name lands.
  D3DXMATRIX LetterWorld(int index, int i, int count) const {
    const float land = static_cast<float>(index) * NameSeconds();
    const float advance = (kGlyphWidth + 1) * block_;
    const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * advance;
    const float stagger = std::min(0.06f, 0.5f / static_cast<float>(count));
    const float start = land - kArrive + static_cast<float>(i) * stagger;
    const float in = EaseOut(Progress(seconds_, start, land - start));
    const float side = (index & 1) ? -1.0f : 1.0f;
    // Every letter is out of the frame by the next name's bar line, when
    // this name is no longer drawn.
    const float leaveAt = land + NameSeconds() - kLeave - static_cast<float>(count - 1 - i) * stagger * 0.5f;
    const bool last = index + 1 == static_cast<int>(names_.size());
    const float out = last ? 0.0f : std::pow(Progress(seconds_, leaveAt, kLeave), 2.0f);
    const float since = std::max(seconds_ - land, 0.0f);
    const float recoil = std::sin(since * 14.0f) * std::exp(-since * 5.0f) * 0.35f * block_ * 4.0f * (in >= 1.0f ? 1.0f : 0.0f);
    const float bob = std::sin(seconds_ * 1.7f + static_cast<float>(i) * 0.55f) * 0.06f * block_ * 4.0f;
    const float away = 1.0f - in;
    D3DXMATRIX spin, move, world;
    D3DXMatrixRotationYawPitchRoll(&spin, away * 2.4f * side + out * 1.6f * side + std::sin(seconds_ * 0.9f + static_cast<float>(i)) * 0.08f,
                                   away * -0.9f + out * -0.8f, away * 0.6f * side);
    D3DXMatrixTranslation(&move, x + away * side * (8.0f + static_cast<float>(i) * 0.6f) + out * (x * 1.2f - side * 3.0f),
                          bob + away * 2.5f + out * 9.0f, away * 110.0f + recoil - out * 5.0f);
    D3DXMatrixMultiply(&world, &spin, &move);
    return world;
  }

  // How far the studio has rolled over the chrome of a name: one whole turn
  // as it lands and another at its middle bar line, so that after each sweep
  // the reflection is as before.
  float Roll(int index) const {
    const float land = static_cast<float>(index) * NameSeconds();
    auto sweep = [&](float at) {
      const float s = Progress(seconds_, at, kSweep);
      return s * s * (3.0f - 2.0f * s);
    };
    return sweep(land) + sweep(land + NameSeconds() * 0.5f) + std::sin(seconds_ * 0.5f) * 0.05f;
  }

  // Far enough back to frame the name; while the next one flies in, the
  // camera eases to its width, so that a long name never cuts the frame.
  float FramingDistance(int index) const {
    const float width = static_cast<float>(names_[static_cast<std::size_t>(index)].size()) * (kGlyphWidth + 1) * block_;
    return std::max(distance_, width * 1.25f);
  }

  void PlaceCamera(IDirect3DDevice8* d, int current, int next) const {
    float distance = FramingDistance(current);
    if (next >= 0) {
      const float s = Progress(seconds_, static_cast<float>(next) * NameSeconds() - kArrive, kArrive);
      distance += (FramingDistance(next) - distance) * s * s * (3.0f - 2.0f * s);
    }
    const float sway = std::sin(seconds_ * 0.35f) * 0.32f;
    const D3DXVECTOR3 eye(std::sin(sway) * distance, 0.45f * distance * 0.25f + std::sin(seconds_ * 0.27f) * 0.3f,
                          -std::cos(sway) * distance);
    SetCamera(d, eye, {0, -block_ * 0.6f, 0}, {0, 1, 0}, fov_, ViewportAspect(), 0.5f, 200.0f);
  }

  // Moves the letters of name `index` to where they are this frame.
  void PlaceName(int index) {
    NameMesh& name = nameMeshes_[static_cast<std::size_t>(index)];
    if (name.placed.empty()) return;
    const int count = static_cast<int>(name.firstVertex.size()) - 1;
    for (int i = 0; i < count; ++i) {
      const D3DXMATRIX world = LetterWorld(index, i, count);
      for (std::size_t v = name.firstVertex[static_cast<std::size_t>(i)]; v < name.firstVertex[static_cast<std::size_t>(i) + 1]; ++v) {
        D3DXVec3TransformCoord(&name.placed[v].position, &name.letters.vertices[v].position, &world);
        D3DXVec3TransformNormal(&name.placed[v].normal, &name.letters.vertices[v].normal, &world);
      }
    }
    name.mesh.Update(name.placed);
  }

  void DrawName(IDirect3DDevice8* d, int index, const D3DXMATRIX& world, bool mirrored) {
    const NameMesh& name = nameMeshes_[static_cast<std::size_t>(index)];
    if (name.placed.empty()) return;
    RenderStateSet chrome = ChromeStates(studio_.get(), Roll(index));
    chrome.textureFactor = tint_;
    chrome.ambient = 0xFF101418u;
    if (mirrored) {
      // The reflection shows only the chrome, unlit: under the floor's glaze
      // the lighting would hardly show, and it costs every vertex.
      chrome.cullMode = D3DCULL_CW;  // the mirror turns the winding
      chrome.lighting = FALSE;
      chrome.specularEnable = FALSE;
      chrome.SetColorOp(1, D3DTOP_DISABLE);
    }
    states().Apply(chrome);
    SetWorld(d, world);
    name.mesh.Draw(d);
  }

  void DrawFloor(IDirect3DDevice8* d) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetWorld(d, identity);
    RenderStateSet floor = LitStates(nullptr);
    floor.lighting = FALSE;
    floor.alphaBlendEnable = TRUE;
    floor.srcBlend = D3DBLEND_SRCALPHA;
    floor.destBlend = D3DBLEND_INVSRCALPHA;
    states().Apply(floor);
    floor_.Draw(d);
  }

  void DrawWall(IDirect3DDevice8* d) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetWorld(d, identity);
    RenderStateSet wall = LitStates(nullptr);
    wall.lighting = FALSE;
    wall.cullMode = D3DCULL_NONE;
    states().Apply(wall);
    wall_.Draw(d);
  }

  void Draw() override {
    IDirect3DDevice8* d = device();
    const float nameSeconds = NameSeconds();
    const int last = static_cast<int>(names_.size()) - 1;
    const int current = std::clamp(static_cast<int>(std::floor(seconds_ / nameSeconds)), 0, last);
    // The next name is already on its way during the current one's last moments.
    const int next = seconds_ > static_cast<float>(current + 1) * nameSeconds - kArrive && current < last ? current + 1 : -1;
    PlaceCamera(d, current, next);
    DrawWall(d);
    std::vector<D3DLIGHT8> lights = lights_;
    const float kick = 1.0f + 0.35f * beat().Accent(4);  // the key light on every beat
    lights[0].Diffuse = {lights[0].Diffuse.r * kick, lights[0].Diffuse.g * kick, lights[0].Diffuse.b * kick, 1};
    SetLights(d, lights.data(), static_cast<int>(lights.size()));
    UseVertexColourMaterial(d, Material({0.1f, 0.1f, 0.11f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 64.0f, {0, 0, 0, 1}));
    D3DXMATRIX mirror, down, up;
    D3DXMatrixTranslation(&down, 0, -FloorY(), 0);
    D3DXMatrixScaling(&mirror, 1, -1, 1);
    D3DXMatrixTranslation(&up, 0, FloorY(), 0);
    D3DXMatrixMultiply(&mirror, &down, &mirror);
    D3DXMatrixMultiply(&mirror, &mirror, &up);
    // Only the name on the floor is mirrored; the next one is still far off.
    PlaceName(current);
    if (next >= 0) PlaceName(next);
    DrawName(d, current, mirror, true);
    DrawFloor(d);
    UseVertexColourMaterial(d, Material({0.1f, 0.1f, 0.11f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 64.0f, {0, 0, 0, 1}));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    for (int index : {current, next})
      if (index >= 0) DrawName(d, index, identity, false);
  }

  void ReleaseAll() override {
    nameMeshes_.clear();
    studio_.Reset();
    floor_.Release();
    wall_.Release();
  }

  std::vector<std::string> names_;
  int barsPerName_ = 2;
  float block_ = 0.2f, distance_ = 10, fov_ = 50;
  D3DCOLOR tint_ = 0;
  D3DCOLORVALUE wallTop_{}, wallBottom_{}, floorColour_{};
  std::vector<D3DLIGHT8> lights_;
  struct NameMesh {
    MeshData letters;                     // each letter built at the origin
    std::vector<std::size_t> firstVertex;  // letter i's vertices start here; one more at the end
    std::vector<Vertex> placed;           // this frame's
    Mesh mesh;
  };
  std::vector<NameMesh> nameMeshes_;
  TexelChain studioTexels_;  // from Prepare until Setup makes the texture
  ComPtr<IDirect3DTexture8> studio_;
  Mesh floor_, wall_;
  float seconds_ = 0;
};

}  // namespace

EffectPart* MakeGreetings() { return new GreetingsPart(); }

}  // namespace effects
