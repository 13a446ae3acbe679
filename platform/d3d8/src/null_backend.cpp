#include "null_backend.h"

#include <memory>

namespace zek::d3d8 {

std::unique_ptr<Backend> CreateNullBackend() { return std::make_unique<NullBackend>(); }

// There is no window: back buffers get the size the program asks for.
void NullBackend::WindowSize(UINT& width, UINT& height) const { width = height = 0; }

// The facade keeps every buffer's bytes itself: buffers are handles only.
BackendHandle NullBackend::CreateBuffer(UINT) { return NextHandle(); }

}  // namespace zek::d3d8
