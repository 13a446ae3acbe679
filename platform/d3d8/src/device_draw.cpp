// Draw calls: the checks Direct3D makes, then one DrawCall for the backend
// with what is bound as handles.
#include "buffers.h"
#include "device.h"
#include "refusal.h"
#include "surface.h"
#include "texture.h"

namespace zek::d3d8 {
namespace {

// For indexed draws the result is the number of indices. Ten triangles need 30 as a list but 12 as
// a strip or fan. The 0 for an unknown type is what Draw() uses to refuse it.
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

// At this limit a triangle list needs 1,048,575 * 3 = 3,145,725 vertices, well within 32 bits, so
// VerticesFor cannot wrap once the count has passed.
constexpr UINT kMaxPrimitives = 0xFFFFF;  // as the caps report

}  // namespace

RenderTargets DeviceImpl::Targets() const {
  RenderTargets targets;
  targets.colour = bound_.renderTarget->storage();
  if (bound_.depthStencil) targets.depth = bound_.depthStencil->storage();
  return targets;
}

DrawInputs DeviceImpl::Inputs() const {
  DrawInputs inputs;
  for (DWORD i = 0; i < kMaxTextureStages; ++i) {
    // An empty stage or stream keeps its default entry, so the backend sees no handle for it.
    if (TextureImpl* texture = bound_.textures[i])
      inputs.textures[i] = {texture->handle(), texture->GetLOD(), texture->GetLevelCount()};
  }
  for (DWORD i = 0; i < kMaxStreams; ++i) {
    if (bound_.streams[i]) inputs.streams[i] = bound_.streams[i]->handle();
  }
  if (bound_.indices) {
    inputs.indices = bound_.indices->handle();
    inputs.indexSize = bound_.indices->indexSize();
  }
  return inputs;
}

const VertexLayout* DeviceImpl::CurrentLayout(const VertexShaderObject** shader) const {
  *shader = nullptr;
  // Zero means nothing is set and gives no layout. For other FVF codes SetVertexShader has already
  // built fvfLayout_.
  if (!IsShaderHandle(state_.vertexShader)) return state_.vertexShader ? &fvfLayout_ : nullptr;
  auto found = shaders_.find(state_.vertexShader);
  if (found == shaders_.end()) return nullptr;
  // A shader made without code has empty glsl: its layout is used, but shader stays null.
  if (!found->second->glsl.empty()) *shader = found->second.get();
  return &found->second->layout;
}

HRESULT DeviceImpl::Draw(const char* caller, DrawCall& call, UINT primitives) {
  ZEK_REFUSE_IF_IN(caller, primitives == 0 || primitives > kMaxPrimitives);
  call.vertexCount = VerticesFor(call.type, primitives);
  ZEK_REFUSE_IF_IN(caller, call.vertexCount == 0);
  call.layout = CurrentLayout(&call.shader);
  ZEK_REFUSE_IF_IN(caller, !call.layout || call.layout->elements.empty());
  // Vertices in user memory do not come from the bound streams, so there is no buffer to check.
  if (!call.userVertices) {
    for (const VertexElement& e : call.layout->elements) {
      const VertexBufferImpl* buffer = bound_.streams[e.stream];
      ZEK_REFUSE_IF_IN(caller, !buffer);
      // The end of this element in the last vertex, in 64 bits so that large starts cannot wrap.
      // With first 10, 3 vertices, stride 32 and a 12-byte element at offset 12, it is 12 * 32 +
      // 12 + 12 = 408, so a buffer of 408 bytes is enough although 13 full strides are 416.
      const ULONGLONG lastByte = (static_cast<ULONGLONG>(call.first) + call.vertexCount - 1) *
                                     state_.streamStrides[e.stream] + e.offset + VertexTypeSize(e.type);
      // In an indexed draw, call.first counts indices and not vertices, so this figure says
      // nothing about it.
      ZEK_REFUSE_IF_IN(caller, !call.indexed && lastByte > buffer->size(), "would read past the end of the buffer");
    }
  }
  backend_->Draw(state_, Targets(), Inputs(), call);
  // Reached after the backend has been called; a refused draw leaves the target unmarked.
  bound_.renderTarget->MarkHasContent();
  return D3D_OK;
}

HRESULT DeviceImpl::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) {
  DrawCall call{};
  call.type = type;
  call.first = start;
  return Draw(__func__, call, count);
}

HRESULT DeviceImpl::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT, UINT, UINT startIndex, UINT count) {
  // Has to come first, because the range check below reads the buffer's index size.
  ZEK_REFUSE_IF(!bound_.indices);
  DrawCall call{};
  call.type = type;
  call.first = startIndex;
  // Stored unsigned, meant signed: 0xFFFFFFFF becomes -1.
  call.baseVertex = static_cast<INT>(state_.baseVertexIndex);
  call.indexed = true;
  // The byte just past the last index: start 6 and two listed triangles with 16-bit indices give
  // (6 + 6) * 2 = 24.
  const ULONGLONG end = (static_cast<ULONGLONG>(startIndex) + VerticesFor(type, count)) * bound_.indices->indexSize();
  ZEK_REFUSE_IF(end > bound_.indices->size());
  return Draw(__func__, call, count);
}

HRESULT DeviceImpl::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) {
  ZEK_REFUSE_IF(!data || stride == 0);
  DrawCall call{};
  call.type = type;
  call.userVertices = data;
  call.userStride = stride;
  call.userVertexBytes = VerticesFor(type, count) * stride;
  // The result is kept rather than returned at once, so that stream 0 is unset after a refusal
  // too.
  const HRESULT hr = Draw(__func__, call, count);
  Rebind<VertexBufferImpl>(bound_.streams[0], nullptr);  // Direct3D leaves stream 0 unset afterwards
  state_.streamStrides[0] = 0;
  return hr;
}

HRESULT DeviceImpl::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT count,
                                           const void* indices, D3DFORMAT indexFormat, const void* data, UINT stride) {
  ZEK_REFUSE_IF(!data || !indices || stride == 0);
  ZEK_REFUSE_IF(indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32);
  DrawCall call{};
  call.type = type;
  call.indexed = true;
  call.userVertices = data;
  call.userStride = stride;
  // Indices count from the start of data, so the block includes the vertices before minIndex:
  // minIndex 4, 8 vertices and stride 16 give 192 bytes.
  call.userVertexBytes = (minIndex + vertices) * stride;
  call.userIndices = indices;
  call.userIndexSize = indexFormat == D3DFMT_INDEX32 ? 4 : 2;
  const HRESULT hr = Draw(__func__, call, count);
  Rebind<VertexBufferImpl>(bound_.streams[0], nullptr);
  state_.streamStrides[0] = 0;
  Rebind<IndexBufferImpl>(bound_.indices, nullptr);
  return hr;
}

}  // namespace zek::d3d8
