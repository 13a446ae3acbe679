// Lists of vertices or 16-bit indices that become one vertex or index buffer.
#pragma once

#include <cstdint>
#include <vector>

#include <d3d8.h>

class VertexList {
 public:
  VertexList(IDirect3DDevice8* device, DWORD stride, DWORD usage, D3DPOOL pool);
  ~VertexList();
  VertexList(const VertexList&) = delete;
  VertexList& operator=(const VertexList&) = delete;

  // Appends one vertex: `stride` bytes from `vertex`.
  void Add(const void* vertex);
  // Creates the buffer from the list and empties the list. When the buffer
  // cannot be created or filled, `buffer` stays null and the list is kept.
  void Upload();

  IDirect3DDevice8* device;
  DWORD stride;
  IDirect3DVertexBuffer8* buffer = nullptr;
  DWORD usage;
  D3DPOOL pool;
  std::vector<std::uint8_t> vertices;
  DWORD count = 0;  // vertices uploaded
};

class IndexList {
 public:
  explicit IndexList(IDirect3DDevice8* device);
  ~IndexList();
  IndexList(const IndexList&) = delete;
  IndexList& operator=(const IndexList&) = delete;

  void Add(std::uint16_t index);
  // Creates a 16-bit index buffer in the default pool from the list and
  // empties the list; false (and the list kept) when that fails.
  bool Upload();

  IDirect3DDevice8* device;
  IDirect3DIndexBuffer8* buffer = nullptr;
  const DWORD indexSize = sizeof(std::uint16_t);  // the list holds 16-bit indices
  std::vector<std::uint16_t> indices;
  DWORD count = 0;  // indices uploaded
  DWORD usage = D3DUSAGE_WRITEONLY;
};
