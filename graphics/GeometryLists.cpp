/*
 * Collects vertices or indices in memory and copies them into a Direct3D buffer in one step. Add
 * calls come first, then Upload, which replaces any earlier buffer and empties the list once the
 * copy has worked. Each list owns its buffer and releases it on destruction, so the device must
 * still be usable then.
 */
#include "graphics/GeometryLists.h"

#include <cstring>

namespace {

// Copies `bytes` into the whole of a freshly created buffer.
template <class Buffer>
bool Fill(Buffer* buffer, const void* data, std::size_t bytes) {
  BYTE* target = nullptr;
  // Offset and size 0 lock the entire buffer.
  if (FAILED(buffer->Lock(0, 0, &target, 0)) || !target) return false;
  std::memcpy(target, data, bytes);
  return SUCCEEDED(buffer->Unlock());
}

template <class Buffer>
void Drop(Buffer*& buffer) {
  if (buffer) buffer->Release();
  // Nulling the pointer keeps a later Drop from releasing the same buffer twice.
  buffer = nullptr;
}

}  // namespace

VertexList::VertexList(IDirect3DDevice8* d, DWORD s, DWORD u, D3DPOOL p)
    : device(d), stride(s), usage(u), pool(p) {}

VertexList::~VertexList() { Drop(buffer); }

void VertexList::Add(const void* vertex) {
  const auto* bytes = static_cast<const std::uint8_t*>(vertex);
  // Copies the bytes, so the caller's vertex may go out of scope at once.
  vertices.insert(vertices.end(), bytes, bytes + stride);
}

void VertexList::Upload() {
  Drop(buffer);
  // Guards against dividing by a zero stride.
  count = stride ? static_cast<DWORD>(vertices.size() / stride) : 0;
  if (FAILED(device->CreateVertexBuffer(stride * count, usage, 0, pool, &buffer))) {
    buffer = nullptr;
    return;
  }
  if (!Fill(buffer, vertices.data(), static_cast<std::size_t>(stride) * count)) {
    Drop(buffer);
    return;
  }
  vertices.clear();
}

IndexList::IndexList(IDirect3DDevice8* d) : device(d) {}

IndexList::~IndexList() { Drop(buffer); }

void IndexList::Add(std::uint16_t index) { indices.push_back(index); }

bool IndexList::Upload() {
  Drop(buffer);
  count = static_cast<DWORD>(indices.size());
  if (FAILED(device->CreateIndexBuffer(indexSize * count, usage, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                       &buffer))) {
    buffer = nullptr;
    return false;
  }
  if (!Fill(buffer, indices.data(), static_cast<std::size_t>(indexSize) * count)) {
    Drop(buffer);
    return false;
  }
  // Reached only after a successful copy, so a failed upload can be tried again with the same
  // indices.
  indices.clear();
  return true;
}
