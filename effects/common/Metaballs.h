// Metaballs: a scalar field summed from soft spheres, turned into one
// triangle mesh where it crosses a threshold. The field lives on a cubic grid;
// each cube is split into six tetrahedra around its main diagonal, so every
// case is unambiguous and needs no table. Vertices sit on grid edges and are
// shared by every triangle that meets the edge; normals come from the field's
// gradient and colours from the sources that make up the surface there.
#pragma once

#include <cstdint>
#include <vector>

#include <d3dx8.h>

#include "effects/common/Mesh.h"

namespace effects {

struct MetaballSource {
  D3DXVECTOR3 centre;
  float radius;  // where the source's field falls to zero
  D3DCOLORVALUE colour;
};

class MetaballField {
 public:
  // A grid of `cells` cubes per side over the box from -extent to +extent on
  // every axis. The surface lies where the field equals `threshold` (each
  // source alone gives 1 at its centre).
  MetaballField(int cells, float extent, float threshold);

  // Rewrites `mesh` with the surface of the sources. The outermost grid
  // points are never filled, so the surface is always closed. It stops
  // before it would exceed `maxVertices` (at most 65535, for 16-bit indices)
  // or `maxIndices`, and then returns false.
  bool Polygonise(const std::vector<MetaballSource>& sources, MeshData& mesh, std::size_t maxVertices,
                  std::size_t maxIndices);

  // Field value at a point, for tests.
  static float Value(const std::vector<MetaballSource>& sources, const D3DXVECTOR3& point);

 private:
  struct Box {
    int min[3], max[3];
  };
  void Fill(const std::vector<MetaballSource>& sources);
  // The eight corners of the cube being polygonised, numbered by offset.
  struct Corners {
    int index[8];
    float value[8];
    D3DXVECTOR3 position[8];
  };
  void Cube(int x, int y, int z, const std::vector<MetaballSource>& sources, MeshData& mesh);
  void Tetrahedron(const int corner[4], const Corners& corners, const std::vector<MetaballSource>& sources,
                   MeshData& mesh);
  std::uint16_t EdgeVertex(const Corners& corners, int from, int to, const std::vector<MetaballSource>& sources,
                           MeshData& mesh);
  void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, const D3DXVECTOR3& outward, MeshData& mesh);
  int PointIndex(int x, int y, int z) const { return (z * points_ + y) * points_ + x; }
  D3DXVECTOR3 Position(int x, int y, int z) const;

  int cells_, points_;
  float extent_, step_, threshold_;
  std::vector<float> values_;
  // Per grid point, the vertex on each of its 7 edges towards +x, +y, +z and
  // their sums, or kNoVertex: a mesh has at most 65535 vertices, so no
  // vertex has that index.
  static constexpr std::uint16_t kNoVertex = 0xFFFF;
  std::vector<std::uint16_t> edgeVertex_;
  std::vector<std::int32_t> usedEdges_;   // entries of edgeVertex_ to clear before the next frame
  std::vector<std::uint8_t> cubeVisited_;  // per cube, this frame
  std::vector<Box> boxes_;                 // the grid points each source reaches, this frame
  std::size_t maxVertices_ = 0, maxIndices_ = 0;
  bool full_ = false;
};

}  // namespace effects
