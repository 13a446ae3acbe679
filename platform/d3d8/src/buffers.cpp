/*
 * Lock hands out a pointer into a system-memory copy and records the range and flags; Unlock sends
 * that range, or the whole copy, to the backend buffer. One lock may be open at a time, and the
 * next needs an Unlock first. The object owns its backend handle and deletes it when it dies.
 */
#include "buffers.h"

#include "device.h"
#include "refusal.h"

namespace zek::d3d8 {

template <class Interface, class Desc, D3DRESOURCETYPE kType>
BufferObject<Interface, Desc, kType>::BufferObject(DeviceImpl& device, const Desc& desc, BackendHandle storage)
    : Resource8Object<Interface, kType>(device, 1), desc_(desc), handle_(storage), bytes_(desc.Size, 0) {}

template <class Interface, class Desc, D3DRESOURCETYPE kType>
BufferObject<Interface, Desc, kType>::~BufferObject() {
  this->device().backend().DeleteBuffer(handle_);
}

template <class Interface, class Desc, D3DRESOURCETYPE kType>
HRESULT BufferObject<Interface, Desc, kType>::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
  ZEK_REFUSE_IF(!data || locked_ || offset > desc_.Size);
  if (size == 0) size = desc_.Size - offset;  // 0 locks to the end, as in Direct3D
  // Comparing with the remainder, not offset + size, avoids unsigned wrap: in a 100-byte buffer,
  // offset 60 allows at most 40 bytes.
  ZEK_REFUSE_IF(size > desc_.Size - offset);
  locked_ = true;
  lockOffset_ = offset;
  lockSize_ = size;
  lockFlags_ = flags;
  *data = bytes_.data() + offset;
  return D3D_OK;
}

template <class Interface, class Desc, D3DRESOURCETYPE kType>
HRESULT BufferObject<Interface, Desc, kType>::Unlock() {
  ZEK_REFUSE_IF(!locked_);
  locked_ = false;
  // After a read-only or empty lock nothing is sent, so the backend buffer keeps its bytes.
  if (!(lockFlags_ & D3DLOCK_READONLY) && lockSize_ > 0) {
    // A discard gets new storage: send all of the copy, so that bytes
    // outside the locked range keep what the copy holds.
    if (lockFlags_ & D3DLOCK_DISCARD) {
      this->device().backend().ReplaceBuffer(handle_, desc_.Size, bytes_.data());
    } else {
      this->device().backend().UpdateBuffer(handle_, lockOffset_, lockSize_, bytes_.data() + lockOffset_);
    }
  }
  return D3D_OK;
}

template <class Interface, class Desc, D3DRESOURCETYPE kType>
HRESULT BufferObject<Interface, Desc, kType>::GetDesc(Desc* desc) {
  ZEK_REFUSE_IF(!desc);
  *desc = desc_;
  return D3D_OK;
}

// The member bodies are defined here, not in the header, so each buffer kind must be instantiated
// here to link.
template class BufferObject<IDirect3DVertexBuffer8, D3DVERTEXBUFFER_DESC, D3DRTYPE_VERTEXBUFFER>;
template class BufferObject<IDirect3DIndexBuffer8, D3DINDEXBUFFER_DESC, D3DRTYPE_INDEXBUFFER>;

}  // namespace zek::d3d8
