#include "effects/engine/ClothSimulation.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace effects {
namespace {

constexpr float kGravity = 9.8f;
constexpr float kDamping = 0.992f;  // of each step's motion: the air's drag
constexpr float kAirGrip = 2.6f;    // wind force per unit of air speed across the cloth
constexpr float kAirDrag = 2.0f;    // per unit of air speed along it: what holds a flag out taut
constexpr int kIterations = 5;
// Share of a link's length error removed in one pass. The weak bend value lets the sheet fold
// while still resisting sharp creases.
constexpr float kStructural = 1.0f, kShear = 0.85f, kBend = 0.3f;

ClothVector operator-(const ClothVector& a, const ClothVector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const ClothVector& a, const ClothVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
ClothVector Cross(const ClothVector& a, const ClothVector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

ClothSimulation::ClothSimulation(int columns, int rows, float width, float height)
    : columns_(std::max(columns, 2)), rows_(std::max(rows, 2)) {
  const int count = (columns_ + 1) * (rows_ + 1);
  positions_.resize(static_cast<std::size_t>(count));
  inverseMass_.resize(positions_.size());
  across_.resize(positions_.size());
  for (int r = 0; r <= rows_; ++r) {
    for (int c = 0; c <= columns_; ++c) {
      const auto i = static_cast<std::size_t>(Index(c, r));
      const float u = static_cast<float>(c) / static_cast<float>(columns_);
      positions_[i] = {u * width, -static_cast<float>(r) / static_cast<float>(rows_) * height, 0};
      inverseMass_[i] = c == 0 ? 0.0f : 1.0f;
      across_[i] = u;
    }
  }
  previous_ = positions_;
  for (int r = 0; r <= rows_; ++r) {
    for (int c = 0; c <= columns_; ++c) {
      const int i = Index(c, r);
      if (c < columns_) AddConstraint(i, Index(c + 1, r), kStructural);
      if (r < rows_) AddConstraint(i, Index(c, r + 1), kStructural);
      if (c < columns_ && r < rows_) {
        AddConstraint(i, Index(c + 1, r + 1), kShear);
        AddConstraint(Index(c + 1, r), Index(c, r + 1), kShear);
      }
      if (c + 2 <= columns_) AddConstraint(i, Index(c + 2, r), kBend);
      if (r + 2 <= rows_) AddConstraint(i, Index(c, r + 2), kBend);
    }
  }
  OrderInWaves();
  UpdateNormals();
}

// Two constraints that share no particle touch disjoint memory, so they
// commute exactly: any order that keeps each particle's constraints in their
// order gives the same bits. Here each constraint goes to the first wave
// after the last one that moved either of its particles, and the waves run
// one after the other. In the order the lattice makes them, each constraint
// waits for the one before (they share a particle); within a wave none does,
// so the processor works on several at once.
void ClothSimulation::OrderInWaves() {
  std::vector<std::uint32_t> lastWave(positions_.size(), 0);
  std::vector<std::pair<std::uint32_t, Constraint>> waved;
  waved.reserve(constraints_.size());
  for (const Constraint& k : constraints_) {
    const std::uint32_t wave = std::max(lastWave[k.a], lastWave[k.b]) + 1;
    lastWave[k.a] = lastWave[k.b] = wave;
    waved.emplace_back(wave, k);
  }
  std::stable_sort(waved.begin(), waved.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (std::size_t i = 0; i < waved.size(); ++i) constraints_[i] = waved[i].second;
}

void ClothSimulation::AddConstraint(int a, int b, float stiffness) {
  // The rest length is the present distance, so links must be added while the sheet is still flat.
  const ClothVector d = positions_[static_cast<std::size_t>(b)] - positions_[static_cast<std::size_t>(a)];
  constraints_.push_back({static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), std::sqrt(Dot(d, d)), stiffness});
}

void ClothSimulation::Step(float dt, const ClothWind& wind) {
  Integrate(dt, wind);
  for (int i = 0; i < kIterations; ++i) Relax();
  UpdateNormals();
}

// Verlet: the next position from the last two, the wind taken relative to
// the particle's own motion so that the air also damps the flapping.
void ClothSimulation::Integrate(float dt, const ClothWind& wind) {
  const float dt2 = dt * dt;
  const float speed = std::sqrt(Dot(wind.velocity, wind.velocity));
  for (int r = 0; r <= rows_; ++r) {
    const float row = static_cast<float>(r);
    // Starts at column 1: gravity and wind would otherwise move the pole's particles, which Relax
    // could not bring back.
    for (int c = 1; c <= columns_; ++c) {
      const auto i = static_cast<std::size_t>(Index(c, r));
      ClothVector& p = positions_[i];
      ClothVector& q = previous_[i];
      const ClothVector step = p - q;
      // The two waves add up to at most 0.9, so with turbulence up to 1 the puff stays between 0.1
      // and 1.9 and never reverses the wind.
      const float u = across_[i];
      // Puffs travel down the sheet with the wind and vary across it.
      const float puff = 1.0f + wind.turbulence * (0.55f * std::sin(u * 5.1f - wind.time * 3.3f + row * 0.21f) +
                                                   0.35f * std::sin(u * 2.3f + wind.time * 1.7f - row * 0.13f));
      const float sideways = wind.turbulence * speed * 0.25f * std::sin(u * 3.7f - wind.time * 2.9f + row * 0.17f);
      const ClothVector air = {wind.velocity.x * puff - step.x / dt, wind.velocity.y * puff - step.y / dt,
                               wind.velocity.z * puff + sideways - step.z / dt};
      const ClothVector& n = normals_[i];
      // The sign of the normal cancels out, so wind from either side pushes the cloth downwind:
      // air of (0, 0, 5) on a normal of (0, 0, -1) gives -13, and the force along z is +13.
      const float push = kAirGrip * Dot(n, air);
      const ClothVector next = {p.x + step.x * kDamping + (n.x * push + air.x * kAirDrag) * dt2,
                                p.y + step.y * kDamping + (n.y * push + air.y * kAirDrag - kGravity) * dt2,
                                p.z + step.z * kDamping + (n.z * push + air.z * kAirDrag) * dt2};
      // The old position must be saved before it is overwritten, as the pair carries the speed.
      q = p;
      p = next;
    }
  }
}

void ClothSimulation::Relax() {
  // Corrections apply at once, so later links see earlier ones and the order of the list affects
  // the result.
  for (const Constraint& k : constraints_) {
    ClothVector& a = positions_[k.a];
    ClothVector& b = positions_[k.b];
    const float wa = inverseMass_[k.a], wb = inverseMass_[k.b];
    const ClothVector d = b - a;
    const float length = std::sqrt(Dot(d, d));
    // A collapsed link has no direction to push along, and a link between two pinned particles
    // would divide by zero.
    if (length < 1e-6f || wa + wb == 0.0f) continue;
    // With rest 1, length 1.5, full stiffness and two free ends, share is 1/6 and each end moves
    // 0.25. If one end is pinned, the other moves the whole 0.5.
    const float share = (length - k.rest) / (length * (wa + wb)) * k.stiffness;
    a = {a.x + d.x * share * wa, a.y + d.y * share * wa, a.z + d.z * share * wa};
    b = {b.x - d.x * share * wb, b.y - d.y * share * wb, b.z - d.z * share * wb};
  }
}

void ClothSimulation::UpdateNormals() {
  normals_.resize(positions_.size());
  for (int r = 0; r <= rows_; ++r) {
    for (int c = 0; c <= columns_; ++c) {
      // Neighbours on both sides give the slope; at the borders the clamped index falls back to
      // the particle itself, giving a one-sided difference.
      const ClothVector across = positions_[static_cast<std::size_t>(Index(std::min(c + 1, columns_), r))] -
                                 positions_[static_cast<std::size_t>(Index(std::max(c - 1, 0), r))];
      const ClothVector down = positions_[static_cast<std::size_t>(Index(c, std::min(r + 1, rows_)))] -
                               positions_[static_cast<std::size_t>(Index(c, std::max(r - 1, 0)))];
      ClothVector n = Cross(across, down);
      const float length = std::sqrt(Dot(n, n));
      // Where the cloth has collapsed to no area, the flat sheet's normal stands in and avoids a
      // division by zero.
      normals_[static_cast<std::size_t>(Index(c, r))] =
          length > 1e-12f ? ClothVector{n.x / length, n.y / length, n.z / length} : ClothVector{0, 0, -1};
    }
  }
}

}  // namespace effects
