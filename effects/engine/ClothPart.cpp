// e_endcloth: the finale. A crimson and gold banner flies from a gilded pole
// in a strong wind that gusts on the bar lines and dies down as the show
// fades; the camera cranes up and away. Both faces are lit, and the folds
// catch a warm rim light.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "effects/common/Backdrop.h"
#include "effects/common/EffectPart.h"
#include "effects/common/Geometry.h"
#include "effects/common/Textures.h"
#include "effects/engine/BannerFabric.h"
#include "effects/engine/BannerMotion.h"
#include "effects/engine/EnginePart.h"

namespace effects {
namespace {

// The pole's thickness in world units; the knob's size and both heights above the banner's top
// edge are multiples of it.
constexpr float kPoleRadius = 0.07f;
constexpr float kCraneSeconds = 13.0f;  // the section and its fade

// Prepare builds the simulation, the texels and the sheet without touching the device, and Setup
// turns them into device objects. After that Animate moves the cloth to the section's time, and
// Draw copies it into the mesh.
class ClothPart final : public EffectPart {
 public:
  ClothPart() : EffectPart("e_endcloth", true) {}

 private:
  void Prepare(const SceneFile* scene) override {
    const SceneSection& cloth = scene->Section("cloth");
    const int columns = cloth.Integer("cells", 4, 120);
    width_ = cloth.Number("width", {0.5f, 40.0f});
    height_ = cloth.Number("height", {0.5f, 40.0f});
    const BannerWeather weather{cloth.Number("wind", {0.0f, 60.0f}), cloth.Number("gust", {0.0f, 4.0f}),
                                cloth.Number("turbulence", {0.0f, 1.0f})};
    // Keeps the cells about square: 60 columns on a 6 by 4 banner give 60 * 4 / 6 = 40 rows. The
    // upper limit matters for SheetMesh: 121 * 121 particles on two faces make 29282 vertices,
    // which 16-bit indices can still address.
    const int rows = std::clamp(static_cast<int>(std::lround(static_cast<float>(columns) * height_ / width_)), 2, 120);
    const SceneSection& look = scene->Section("look");
    const BannerColours colours{look.Color("warp"), look.Color("weft"), look.Color("motif")};
    pole_ = ColorFromValue(look.Color("pole"));
    backTop_ = ColorFromValue(look.Color("background_top"));
    backBottom_ = ColorFromValue(look.Color("background_bottom"));
    const SceneSection& camera = scene->Section("camera");
    distance_ = camera.Number("distance", {1.0f, 200.0f});
    rise_ = camera.Number("rise", {-100.0f, 100.0f});
    fov_ = camera.Number("fov", {10.0f, 120.0f});
    lights_ = SceneLights(*scene, {0.6f, 0.55f, 0.5f, 1});

    motion_ = std::make_unique<BannerMotion>(columns, rows, width_, height_, weather);
    fabricTexels_ = BannerFabricTexels(512, colours);
    sheet_ = SheetMesh(motion_->shape());
  }

  bool Setup(const SceneFile*) override {
    fabric_ = TextureFromTexels(device(), std::exchange(fabricTexels_, {}));
    if (!fabric_ || !backdrop_.Create(device())) return false;
    return mesh_.Create(device(), sheet_, true) && poleMesh_.Create(device(), PoleMesh());
  }

  // The front face, then the back face with its winding and normals turned.
  static MeshData SheetMesh(const ClothSimulation& cloth) {
    // Positions and normals here are placeholders that UploadSheet overwrites before each draw;
    // the texture coordinates and indices are final. Vertices go row by row, the order of
    // ClothSimulation::Index, so vertex i belongs to particle i.
    MeshData front;
    for (int r = 0; r <= cloth.rows(); ++r)
      for (int c = 0; c <= cloth.columns(); ++c)
        front.vertices.push_back({{0, 0, 0}, {0, 0, -1}, 0xFFFFFFFFu,
                                  static_cast<float>(c) / static_cast<float>(cloth.columns()),
                                  static_cast<float>(r) / static_cast<float>(cloth.rows())});
    for (int r = 0; r < cloth.rows(); ++r) {
      for (int c = 0; c < cloth.columns(); ++c) {
        const auto a = static_cast<std::uint16_t>(cloth.Index(c, r)), b = static_cast<std::uint16_t>(cloth.Index(c + 1, r));
        const auto d = static_cast<std::uint16_t>(cloth.Index(c, r + 1)), e = static_cast<std::uint16_t>(cloth.Index(c + 1, r + 1));
        // Both triangles run clockwise seen from -z, where the camera stands. With 4 columns the
        // first cell has a = 0, b = 1, d = 5, e = 6, giving 0 1 5 and 1 6 5.
        front.indices.insert(front.indices.end(), {a, b, d, b, e, d});
      }
    }
    MeshData back = front;
    // Swapping two corners turns a triangle round: 0 1 5 becomes 0 5 1. The back needs vertices of
    // its own because its normals oppose the front's.
    for (std::size_t i = 0; i + 2 < back.indices.size(); i += 3) std::swap(back.indices[i + 1], back.indices[i + 2]);
    front.Append(back);
    return front;
  }

  MeshData PoleMesh() const {
    // The axis lies one radius left of x = 0, so the pole's side meets the column of particles
    // that never moves.
    MeshData pole = Segment({-kPoleRadius, kPoleRadius * 4, 0}, {-kPoleRadius, -height_ * 3.0f, 0}, kPoleRadius,
                            kPoleRadius * 1.2f, 16);
    MeshData knob = Sphere(kPoleRadius * 2.6f, 12, 16);
    D3DXMATRIX up;
    // The knob's centre is at 0.42 and its radius is 0.182, so it reaches down to 0.238 and
    // swallows the pole's top end at 0.28.
    D3DXMatrixTranslation(&up, -kPoleRadius, kPoleRadius * 6.0f, 0);
    knob.Transform(up);
    pole.Append(knob);
    pole.SetColor(pole_);
    return pole;
  }

  void Animate(float) override {
    // Time comes from the section's clock, not from the argument, so wind and camera keep to the
    // music.
    seconds_ = static_cast<float>(beat().SectionSeconds());
    motion_->AdvanceTo(seconds_);
  }

  void UploadSheet() {
    const ClothSimulation& cloth = motion_->cloth();
    // The back face's vertices start at this offset, so sheet_ must hold exactly two vertices for
    // each particle.
    const std::size_t half = cloth.positions().size();
    for (std::size_t i = 0; i < half; ++i) {
      const ClothVector& p = cloth.positions()[i];
      const ClothVector& n = cloth.normals()[i];
      sheet_.vertices[i].position = {p.x, p.y, p.z};
      sheet_.vertices[i].normal = {n.x, n.y, n.z};
      sheet_.vertices[half + i].position = {p.x, p.y, p.z};
      sheet_.vertices[half + i].normal = {-n.x, -n.y, -n.z};
    }
    mesh_.Update(sheet_.vertices);
  }

  // Starts close and low beside the banner, then rises and draws back.
  void PlaceCamera(IDirect3DDevice8* d) const {
    const float f = std::clamp(seconds_ / kCraneSeconds, 0.0f, 1.0f);
    // Smoothstep, so the crane starts and stops gently. Halfway it is 0.5: a distance of 8 has
    // become 9.2 and the angle -0.175 radians. After kCraneSeconds the camera stands still.
    const float crane = f * f * (3.0f - 2.0f * f);
    const D3DXVECTOR3 centre(width_ * 0.45f, -height_ * 0.5f, 0);
    const float distance = distance_ * (1.0f + 0.3f * crane);
    const float angle = -0.3f + 0.25f * crane;
    const D3DXVECTOR3 eye(centre.x + std::sin(angle) * distance, centre.y - 0.8f + rise_ * crane,
                          -std::cos(angle) * distance);
    // The target moves only a fifth as far as the eye, so with a positive rise the view tips
    // downwards as the camera climbs.
    const D3DXVECTOR3 at(centre.x, centre.y + rise_ * crane * 0.2f, 0);
    SetCamera(d, eye, at, {0, 1, 0}, fov_, ViewportAspect(), 0.3f, 200.0f);
  }

  void Draw() override {
    IDirect3DDevice8* d = device();
    backdrop_.Draw(d, states(), backTop_, backBottom_);
    UploadSheet();
    PlaceCamera(d);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Cloth and pole are both built in world coordinates, so one identity matrix serves the two
    // draws.
    SetWorld(d, identity);
    SetLights(d, lights_.data(), static_cast<int>(lights_.size()));
    RenderStateSet lit = LitStates(fabric_.get());
    lit.mipFilter[0] = D3DTEXF_POINT;  // one lookup a pixel over most of the screen
    lit.ambient = 0xFF2A1E22u;
    UseVertexColourMaterial(d, Material({1, 1, 1, 1}, {0.5f, 0.45f, 0.45f, 1}, {0.55f, 0.5f, 0.42f, 1}, 18.0f, {0, 0, 0, 1}));
    states().Apply(lit);
    mesh_.Draw(d);
    UseVertexColourMaterial(d, Material({1, 1, 1, 1}, {0.4f, 0.35f, 0.3f, 1}, {1, 0.95f, 0.8f, 1}, 40.0f, {0, 0, 0, 1}));
    // The pole has no texture; its colour comes from the vertices that PoleMesh painted.
    states().Apply(LitStates(nullptr));
    poleMesh_.Draw(d);
  }

  void ReleaseAll() override {
    mesh_.Release();
    poleMesh_.Release();
    fabric_.Reset();
    backdrop_.Release();
  }

  float width_ = 6, height_ = 4, distance_ = 8, rise_ = 3, fov_ = 50;
  D3DCOLOR pole_ = 0, backTop_ = 0, backBottom_ = 0;
  std::vector<D3DLIGHT8> lights_;
  std::unique_ptr<BannerMotion> motion_;
  // Front vertices first, then the back's, kept here so that a frame rewrites only positions and
  // normals.
  MeshData sheet_;
  Mesh mesh_, poleMesh_;
  TexelChain fabricTexels_;  // from Prepare until Setup makes the texture
  ComPtr<IDirect3DTexture8> fabric_;
  Backdrop backdrop_;
  float seconds_ = 0;
};

}  // namespace

EffectPart* MakeCloth() { return new ClothPart(); }

}  // namespace effects
