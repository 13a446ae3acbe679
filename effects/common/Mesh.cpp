/*
 * Edits triangle lists on the CPU and copies them into Direct3D buffers for drawing. Mesh writes
 * its indices once and can then replace only its vertices, in the same number; DynamicMesh
 * reserves a capacity and takes new vertices and indices with each Update. Both upload through
 * Fill and draw through DrawTriangles. The stored counts decide what is drawn, and a count of zero
 * makes Draw do nothing.
 */
#include "effects/common/Mesh.h"

#include <algorithm>
#include <cstring>

namespace effects {
namespace {

// Copies `bytes` into the start of a vertex or index buffer.
template <typename Buffer>
bool Fill(Buffer* buffer, const void* data, UINT bytes, DWORD lockFlags) {
  BYTE* out = nullptr;
  if (FAILED(buffer->Lock(0, bytes, &out, lockFlags))) return false;
  std::memcpy(out, data, bytes);
  buffer->Unlock();
  return true;
}

// Binds format, stream and indices on every call, so no draw depends on the mesh before it. In
// Direct3D 8 SetVertexShader also accepts a vertex format code. Textures, transforms and render
// states are left to the caller.
void DrawTriangles(IDirect3DDevice8* device, IDirect3DVertexBuffer8* vertices, IDirect3DIndexBuffer8* indices,
                   UINT vertexCount, UINT firstIndex, UINT triangles) {
  device->SetVertexShader(kVertexFvf);
  device->SetStreamSource(0, vertices, sizeof(Vertex));
  device->SetIndices(indices, 0);
  device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, vertexCount, firstIndex, triangles);
}

}  // namespace

void MeshData::Append(const MeshData& other) {
  // Taken before the insert, while it still counts only this mesh. With 4 vertices present,
  // incoming indices 0 2 1 become 4 6 5. The sum is cut to 16 bits, so the joined mesh must not
  // exceed 65536 vertices.
  const auto base = static_cast<std::uint16_t>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (std::uint16_t index : other.indices) indices.push_back(static_cast<std::uint16_t>(base + index));
}

// Normals take only the rotation and scale of the matrix, not its translation. They stay square to
// the surface under rotation and uniform scaling.
void MeshData::Transform(const D3DXMATRIX& m) {
  for (Vertex& v : vertices) {
    D3DXVec3TransformCoord(&v.position, &v.position, &m);
    D3DXVec3TransformNormal(&v.normal, &v.normal, &m);
    D3DXVec3Normalize(&v.normal, &v.normal);
  }
}

void MeshData::SetColor(D3DCOLOR colour) {
  for (Vertex& v : vertices) v.diffuse = colour;
}

// Smooths only across vertices that triangles share by index; vertices that merely coincide keep
// separate normals.
void MeshData::ComputeNormals() {
  for (Vertex& v : vertices) v.normal = {0, 0, 0};
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vertex& a = vertices[indices[i]];
    Vertex& b = vertices[indices[i + 1]];
    Vertex& c = vertices[indices[i + 2]];
    D3DXVECTOR3 ab = b.position - a.position;
    D3DXVECTOR3 ac = c.position - a.position;
    D3DXVECTOR3 n;
    // Left unnormalised, its length is twice the triangle's area: legs of 2 and 3 at a right angle
    // add 6, so large triangles weigh more in the sum.
    D3DXVec3Cross(&n, &ab, &ac);  // area-weighted
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  for (Vertex& v : vertices) {
    // Vertices without a triangle, or whose sum cancels out, have no direction to normalise and
    // point up instead.
    if (D3DXVec3LengthSq(&v.normal) > 0) D3DXVec3Normalize(&v.normal, &v.normal);
    else v.normal = {0, 1, 0};
  }
}

bool Mesh::Create(IDirect3DDevice8* device, const MeshData& data, bool dynamic) {
  Release();
  if (device == nullptr || data.vertices.empty() || data.indices.empty()) return false;
  const UINT vertexBytes = static_cast<UINT>(data.vertices.size() * sizeof(Vertex));
  const UINT indexBytes = static_cast<UINT>(data.indices.size() * sizeof(std::uint16_t));
  const DWORD usage = D3DUSAGE_WRITEONLY | (dynamic ? D3DUSAGE_DYNAMIC : 0);
  // Direct3D does not allow dynamic buffers in the managed pool. Those in the default pool must be
  // released before a device reset.
  const D3DPOOL pool = dynamic ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
  if (FAILED(device->CreateVertexBuffer(vertexBytes, usage, kVertexFvf, pool, vertices_.Receive())))
    return false;
  if (FAILED(device->CreateIndexBuffer(indexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                       indices_.Receive())))
    return false;
  if (!Fill(indices_.get(), data.indices.data(), indexBytes, 0)) return false;
  // Set before Update, which rejects any vertex list of a different size. Until here the counts
  // are zero, so a failed creation draws nothing.
  vertexCount_ = static_cast<UINT>(data.vertices.size());
  indexCount_ = static_cast<UINT>(data.indices.size());
  return Update(data.vertices);
}

bool Mesh::Update(const std::vector<Vertex>& vertices) {
  if (!vertices_ || vertices.size() != vertexCount_) return false;
  return Fill(vertices_.get(), vertices.data(), static_cast<UINT>(vertices.size() * sizeof(Vertex)), D3DLOCK_DISCARD);
}

void Mesh::Draw(IDirect3DDevice8* device) const { DrawRange(device, 0, indexCount_ / 3); }

void Mesh::DrawRange(IDirect3DDevice8* device, UINT first, UINT count) const {
  const UINT triangles = indexCount_ / 3;
  // Clamping first before the subtraction keeps the unsigned difference from wrapping. In a mesh
  // of 10 triangles, first 8 and count 5 draw 2 triangles from index 24.
  first = std::min(first, triangles);
  count = std::min(count, triangles - first);
  if (!vertices_ || !indices_ || count == 0) return;
  DrawTriangles(device, vertices_.get(), indices_.get(), vertexCount_, first * 3, count);
}

void Mesh::Release() {
  vertices_.Reset();
  indices_.Reset();
  vertexCount_ = indexCount_ = 0;
}

bool DynamicMesh::Create(IDirect3DDevice8* device, UINT maxVertices, UINT maxIndices) {
  Release();
  // 65536 is as many vertices as a 16-bit index can reach.
  if (device == nullptr || maxVertices == 0 || maxVertices > 65536 || maxIndices == 0) return false;
  const DWORD usage = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC;
  if (FAILED(device->CreateVertexBuffer(maxVertices * sizeof(Vertex), usage, kVertexFvf, D3DPOOL_DEFAULT,
                                        vertices_.Receive())) ||
      FAILED(device->CreateIndexBuffer(maxIndices * sizeof(std::uint16_t), usage, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                       indices_.Receive()))) {
    Release();
    return false;
  }
  maxVertices_ = maxVertices;
  maxIndices_ = maxIndices;
  return true;
}

bool DynamicMesh::Update(const MeshData& data) {
  // Cleared before any check, so after a failed Update Draw shows nothing rather than old or
  // half-written data.
  vertexCount_ = indexCount_ = 0;
  if (!vertices_ || data.vertices.size() > maxVertices_ || data.indices.size() > maxIndices_) return false;
  // An empty mesh is a valid frame and succeeds without locking a buffer.
  if (data.indices.empty()) return true;
  const UINT vertexBytes = static_cast<UINT>(data.vertices.size() * sizeof(Vertex));
  const UINT indexBytes = static_cast<UINT>(data.indices.size() * sizeof(std::uint16_t));
  // Discarding gives fresh memory, so the copy need not wait for a draw still reading the last
  // contents. Nothing old survives it, which is why the data is written whole.
  if (!Fill(vertices_.get(), data.vertices.data(), vertexBytes, D3DLOCK_DISCARD) ||
      !Fill(indices_.get(), data.indices.data(), indexBytes, D3DLOCK_DISCARD))
    return false;
  vertexCount_ = static_cast<UINT>(data.vertices.size());
  indexCount_ = static_cast<UINT>(data.indices.size());
  return true;
}

void DynamicMesh::Draw(IDirect3DDevice8* device) const {
  // A non-zero count implies a successful Update, and so both buffers exist.
  if (indexCount_ == 0) return;
  DrawTriangles(device, vertices_.get(), indices_.get(), vertexCount_, 0, indexCount_ / 3);
}

void DynamicMesh::Release() {
  vertices_.Reset();
  indices_.Reset();
  maxVertices_ = maxIndices_ = vertexCount_ = indexCount_ = 0;
}

}  // namespace effects
