// Triangle meshes: built on the CPU as MeshData, drawn from one vertex and one
// index buffer. Every part draws with the same lit, coloured, textured vertex.
#pragma once

#include <cstdint>
#include <vector>

#include <d3dx8.h>

#include "sdk/ComPtr.h"

namespace effects {

struct Vertex {
  D3DXVECTOR3 position;
  D3DXVECTOR3 normal;
  D3DCOLOR diffuse;
  float u, v;
};
constexpr DWORD kVertexFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
static_assert(sizeof(Vertex) == 36, "the FVF layout: 3 + 3 floats, a colour, 2 floats");

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;  // triangle list

  // Appends `other` with its indices moved past this mesh's vertices.
  void Append(const MeshData& other);
  // Transforms positions (and normals, renormalised) by `m`.
  void Transform(const D3DXMATRIX& m);
  void SetColor(D3DCOLOR colour);
  // Recomputes smooth normals from the triangles.
  void ComputeNormals();
};

class Mesh {
 public:
  // Dynamic meshes are rewritten every frame with Update; static ones once.
  bool Create(IDirect3DDevice8* device, const MeshData& data, bool dynamic = false);
  // Rewrites the vertices of a dynamic mesh (same count as at creation).
  bool Update(const std::vector<Vertex>& vertices);
  void Draw(IDirect3DDevice8* device) const;
  // Draws `count` triangles from triangle `first` on, within the mesh.
  void DrawRange(IDirect3DDevice8* device, UINT first, UINT count) const;
  void Release();

  UINT vertexCount() const { return vertexCount_; }

 private:
  ComPtr<IDirect3DVertexBuffer8> vertices_;
  ComPtr<IDirect3DIndexBuffer8> indices_;
  UINT vertexCount_ = 0;
  UINT indexCount_ = 0;
};

// A mesh whose vertex and index counts change every frame, up to the
// capacities it was created with.
class DynamicMesh {
 public:
  bool Create(IDirect3DDevice8* device, UINT maxVertices, UINT maxIndices);
  // Replaces the contents; false (and nothing drawn) when the data exceed the capacities.
  bool Update(const MeshData& data);
  void Draw(IDirect3DDevice8* device) const;
  void Release();

 private:
  ComPtr<IDirect3DVertexBuffer8> vertices_;
  ComPtr<IDirect3DIndexBuffer8> indices_;
  UINT maxVertices_ = 0, maxIndices_ = 0;
  UINT vertexCount_ = 0, indexCount_ = 0;
};

}  // namespace effects
