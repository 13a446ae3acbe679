/*
 * Hands out the backend's own buffer memory, with no copy kept here. Lock checks the range, maps
 * it and sets locked_; Unlock clears the flag and unmaps. A buffer has one mapping at a time, and
 * the destructor ends one still open before it deletes the storage.
 */
#include "buffers.h"

#include "device.h"
#include "refusal.h"

namespace zek::d3d8 {

template <class Interface, class Desc, D3DRESOURCETYPE kType>
BufferObject<Interface, Desc, kType>::BufferObject(DeviceImpl& device, const Desc& desc, BackendHandle storage)
    : Resource8Object<Interface, kType>(device, 1), desc_(desc), handle_(storage) {}

template <class Interface, class Desc, D3DRESOURCETYPE kType>
BufferObject<Interface, Desc, kType>::~BufferObject() {
  if (locked_) this->device().backend().UnmapBuffer(handle_);
  this->device().backend().DeleteBuffer(handle_);
}

template <class Interface, class Desc, D3DRESOURCETYPE kType>
HRESULT BufferObject<Interface, Desc, kType>::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
  ZEK_REFUSE_IF(!data || locked_ || offset >= desc_.Size);
  if (size == 0) size = desc_.Size - offset;  // 0 locks to the end, as in Direct3D
  // With Size 100 and offset 60, size 0 becomes 40 and 41 is refused. Comparing with the remainder
  // avoids offset + size, which could wrap.
  ZEK_REFUSE_IF(size > desc_.Size - offset);
  using Access = Backend::BufferAccess;
  const Access access = (flags & D3DLOCK_READONLY)  ? Access::kRead
                        : (flags & D3DLOCK_DISCARD) ? Access::kDiscard
                                                    : Access::kReadWrite;
  BYTE* bytes = this->device().backend().MapBuffer(handle_, offset, size, access);
  ZEK_REFUSE_IF(!bytes, "the buffer's storage cannot be mapped");
  // Set only once the mapping exists, so a failed Lock needs no Unlock.
  locked_ = true;
  *data = bytes;
  return D3D_OK;
}

template <class Interface, class Desc, D3DRESOURCETYPE kType>
HRESULT BufferObject<Interface, Desc, kType>::Unlock() {
  ZEK_REFUSE_IF(!locked_);
  locked_ = false;
  this->device().backend().UnmapBuffer(handle_);
  return D3D_OK;
}

template <class Interface, class Desc, D3DRESOURCETYPE kType>
HRESULT BufferObject<Interface, Desc, kType>::GetDesc(Desc* desc) {
  ZEK_REFUSE_IF(!desc);
  *desc = desc_;
  return D3D_OK;
}

// The member definitions are visible in this file alone, so both kinds are instantiated here for
// the linker.
template class BufferObject<IDirect3DVertexBuffer8, D3DVERTEXBUFFER_DESC, D3DRTYPE_VERTEXBUFFER>;
template class BufferObject<IDirect3DIndexBuffer8, D3DINDEXBUFFER_DESC, D3DRTYPE_INDEXBUFFER>;

}  // namespace zek::d3d8
