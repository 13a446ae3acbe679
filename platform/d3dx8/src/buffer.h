// ID3DXBuffer objects made from bytes the helpers produce.
#pragma once

#include <d3dx8/core.h>

#include <cstddef>

namespace zek {

// A new buffer with one reference holding a copy of bytes[0..size), or null
// when memory runs out.
LPD3DXBUFFER NewD3DXBuffer(const void* bytes, std::size_t size);

}  // namespace zek
