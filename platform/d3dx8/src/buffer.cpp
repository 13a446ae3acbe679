/*
 * Provides reference-counted byte blocks behind the ID3DXBuffer interface. NewD3DXBuffer allocates
 * one and copies the given bytes into it; D3DXCreateBuffer hands it zeros to copy. A block starts
 * with one reference, which belongs to whoever receives it, and deletes itself when Release takes
 * the count to zero.
 */
#include "buffer.h"

#include <atomic>
#include <cstring>
#include <new>
#include <vector>

namespace zek {
namespace {

class Buffer final : public ID3DXBuffer {
 public:
  explicit Buffer(std::size_t size) : bytes_(size) {}

  HRESULT QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    // Kept from the decrement itself: once the count has dropped, another thread's Release may
    // delete the object.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  LPVOID GetBufferPointer() override { return bytes_.data(); }
  DWORD GetBufferSize() override { return static_cast<DWORD>(bytes_.size()); }

 private:
  // Private, so that a buffer's life ends only through Release.
  ~Buffer() = default;
  std::vector<unsigned char> bytes_;
  std::atomic<ULONG> references_{1};
};

}  // namespace

LPD3DXBUFFER NewD3DXBuffer(const void* bytes, std::size_t size) {
  try {
    auto* buffer = new Buffer(size);
    if (size) std::memcpy(buffer->GetBufferPointer(), bytes, size);
    return buffer;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace zek

HRESULT D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer) {
  if (!ppBuffer) return D3DERR_INVALIDCALL;
  const std::vector<unsigned char> zeros(NumBytes);
  *ppBuffer = zek::NewD3DXBuffer(zeros.data(), zeros.size());
  return *ppBuffer ? S_OK : E_OUTOFMEMORY;
}
