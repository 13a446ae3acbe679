// Vertex and index buffers: the bytes live in the backend's buffer alone;
// Lock hands out its mapped range and Unlock ends the mapping.
#pragma once

#include "backend.h"
#include "resource_object.h"

namespace zek::d3d8 {

template <class Interface, class Desc, D3DRESOURCETYPE kType>
class BufferObject : public Resource8Object<Interface, kType> {
 public:
  BufferObject(DeviceImpl& device, const Desc& desc, BackendHandle storage);
  ~BufferObject() override;

  HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(Desc* desc) override;

  BackendHandle handle() const { return handle_; }
  UINT size() const { return desc_.Size; }
  const Desc& desc() const { return desc_; }

 private:
  Desc desc_;
  BackendHandle handle_;
  bool locked_ = false;
};

class VertexBufferImpl final
    : public BufferObject<IDirect3DVertexBuffer8, D3DVERTEXBUFFER_DESC, D3DRTYPE_VERTEXBUFFER> {
  using BufferObject::BufferObject;
};

class IndexBufferImpl final : public BufferObject<IDirect3DIndexBuffer8, D3DINDEXBUFFER_DESC, D3DRTYPE_INDEXBUFFER> {
 public:
  using BufferObject::BufferObject;
  UINT indexSize() const { return desc().Format == D3DFMT_INDEX32 ? 4 : 2; }
};

}  // namespace zek::d3d8
