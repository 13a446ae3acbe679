#include "null_backend.h"

#include <memory>

namespace zek::d3d8 {

std::unique_ptr<Backend> CreateNullBackend() { return std::make_unique<NullBackend>(); }

// There is no window: back buffers get the size the program asks for.
void NullBackend::WindowSize(UINT& width, UINT& height) const { width = height = 0; }

BackendHandle NullBackend::CreateBuffer(UINT bytes) {
  const BackendHandle handle = NextHandle();
  buffers_[handle].assign(bytes, 0);
  return handle;
}

BYTE* NullBackend::MapBuffer(BackendHandle buffer, UINT offset, UINT, BufferAccess) {
  const auto found = buffers_.find(buffer);
  return found == buffers_.end() ? nullptr : found->second.data() + offset;
}

}  // namespace zek::d3d8
