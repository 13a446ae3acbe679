// Draw calls: the checks Direct3D makes, then one DrawCall for the backend.
#include "buffers.h"
#include "device.h"
#include "surface.h"

namespace zek::d3d8 {
namespace {

UINT VerticesFor(D3DPRIMITIVETYPE type, UINT primitives) {
  switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives + 1;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP: case D3DPT_TRIANGLEFAN: return primitives + 2;
    default: return 0;
  }
}

constexpr UINT kMaxPrimitives = 0xFFFFF;  // as the caps report

}  // namespace

const VertexLayout* DeviceImpl::CurrentLayout(const VertexShaderObject** shader) const {
  *shader = nullptr;
  if (!IsShaderHandle(state_.vertexShader)) return state_.vertexShader ? &fvfLayout_ : nullptr;
  auto found = shaders_.find(state_.vertexShader);
  if (found == shaders_.end()) return nullptr;
  if (!found->second->glsl.empty()) *shader = found->second.get();
  return &found->second->layout;
}

HRESULT DeviceImpl::Draw(DrawCall& call, UINT primitives) {
  if (primitives == 0 || primitives > kMaxPrimitives) return D3DERR_INVALIDCALL;
  call.vertexCount = VerticesFor(call.type, primitives);
  if (call.vertexCount == 0) return D3DERR_INVALIDCALL;
  call.layout = CurrentLayout(&call.shader);
  if (!call.layout || call.layout->elements.empty()) return D3DERR_INVALIDCALL;
  if (!call.userVertices) {
    for (const VertexElement& e : call.layout->elements) {
      const StreamSlot& slot = state_.streams[e.stream];
      if (!slot.buffer) return D3DERR_INVALIDCALL;
      const ULONGLONG lastByte = (static_cast<ULONGLONG>(call.first) + call.vertexCount - 1) * slot.stride + e.offset +
                              VertexTypeSize(e.type);
      if (!call.indexed && lastByte > slot.buffer->size()) {
        return D3DERR_INVALIDCALL;  // would read past the end of the buffer
      }
    }
  }
  const GlSurface* depth = state_.depthStencil ? &state_.depthStencil->gl() : nullptr;
  backend_->Draw(state_, state_.renderTarget->gl(), depth, call);
  state_.renderTarget->MarkHasContent();
  return D3D_OK;
}

HRESULT DeviceImpl::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) {
  DrawCall call{};
  call.type = type;
  call.first = start;
  return Draw(call, count);
}

HRESULT DeviceImpl::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT, UINT, UINT startIndex, UINT count) {
  if (!state_.indices) return D3DERR_INVALIDCALL;
  DrawCall call{};
  call.type = type;
  call.first = startIndex;
  call.baseVertex = static_cast<INT>(state_.baseVertexIndex);
  call.indexed = true;
  const ULONGLONG end = (static_cast<ULONGLONG>(startIndex) + VerticesFor(type, count)) * state_.indices->indexSize();
  if (end > state_.indices->size()) return D3DERR_INVALIDCALL;
  return Draw(call, count);
}

HRESULT DeviceImpl::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) {
  if (!data || stride == 0) return D3DERR_INVALIDCALL;
  DrawCall call{};
  call.type = type;
  call.userVertices = data;
  call.userStride = stride;
  call.userVertexBytes = VerticesFor(type, count) * stride;
  const HRESULT hr = Draw(call, count);
  Rebind<VertexBufferImpl>(state_.streams[0].buffer, nullptr);  // Direct3D leaves stream 0 unset afterwards
  state_.streams[0].stride = 0;
  return hr;
}

HRESULT DeviceImpl::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT count,
                                           const void* indices, D3DFORMAT indexFormat, const void* data, UINT stride) {
  if (!data || !indices || stride == 0 || (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32)) {
    return D3DERR_INVALIDCALL;
  }
  DrawCall call{};
  call.type = type;
  call.indexed = true;
  call.userVertices = data;
  call.userStride = stride;
  call.userVertexBytes = (minIndex + vertices) * stride;
  call.userIndices = indices;
  call.userIndexSize = indexFormat == D3DFMT_INDEX32 ? 4 : 2;
  const HRESULT hr = Draw(call, count);
  Rebind<VertexBufferImpl>(state_.streams[0].buffer, nullptr);
  state_.streams[0].stride = 0;
  Rebind<IndexBufferImpl>(state_.indices, nullptr);
  return hr;
}

}  // namespace zek::d3d8
