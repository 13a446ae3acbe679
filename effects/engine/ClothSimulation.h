// A rectangular sheet of cloth as a lattice of particles moved by Verlet
// integration and held together by distance constraints relaxed a few times
// a step: structural (neighbours), shear (diagonals) and bend (two apart).
// The first column hangs on a pole and never moves. Wind pushes each particle
// along its normal, in proportion to how squarely the air meets the cloth.
//
// The sheet starts flat in the xy plane: column 0 at x = 0, columns running
// towards +x, rows from y = 0 downwards. Stepping is plain arithmetic in a
// fixed order, so the same steps from the same state give the same bits.
#pragma once

#include <cstdint>
#include <vector>

namespace effects {

struct ClothVector {
  float x, y, z;
};

struct ClothWind {
  ClothVector velocity;  // the air's mean velocity, world units per second
  float turbulence;      // 0..1: how much the strength varies over the sheet
  float time;            // seconds, for the turbulence's travel
};

class ClothSimulation {
 public:
  // columns x rows cells; width and height in world units.
  ClothSimulation(int columns, int rows, float width, float height);

  // One step of `dt` seconds under gravity and `wind`.
  void Step(float dt, const ClothWind& wind);
  // Smooth normals from the current positions (Step keeps them current).
  void UpdateNormals();

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int Index(int column, int row) const { return row * (columns_ + 1) + column; }
  const std::vector<ClothVector>& positions() const { return positions_; }
  const std::vector<ClothVector>& normals() const { return normals_; }

  // What stepping changes, to come back to later: the lattice, its masses
  // and its constraints stay as they were made.
  struct State {
    std::vector<ClothVector> positions, previous, normals;
  };
  State Save() const { return {positions_, previous_, normals_}; }
  void Restore(const State& state) {
    positions_ = state.positions;
    previous_ = state.previous;
    normals_ = state.normals;
  }

 private:
  struct Constraint {
    std::uint32_t a, b;
    float rest;
    float stiffness;
  };

  void AddConstraint(int a, int b, float stiffness);
  void OrderInWaves();
  void Integrate(float dt, const ClothWind& wind);
  void Relax();

  int columns_, rows_;
  std::vector<ClothVector> positions_, previous_, normals_;
  std::vector<float> inverseMass_;  // 0 for particles on the pole
  std::vector<float> across_;       // 0 at the pole, 1 at the free edge
  std::vector<Constraint> constraints_;
};

}  // namespace effects
